export { Markdown } from './Markdown';
export {
  parseCodeBlocks,
  parseHtmlReportBlock,
  parseSpecBlock,
  type HtmlReportBlock,
  type ProposedCode,
} from './model/reports';
export { escapeHtml } from './model/escapeHtml';
export { injectThemeTokens } from './model/themeTokens';
export { sideColumnMax } from './model/columnWidth';
export { useColumnResize, type ColumnResize } from './useColumnResize';
export { ColumnResizeHandle } from './ColumnResizeHandle';
export { HTMLPreviewPanel } from './HTMLPreviewPanel';
