export { Markdown, type MarkdownProps } from './Markdown';
export { parseInline, type InlineNode } from './model/inline';
export {
  parseCodeBlocks,
  parseHtmlReportBlock,
  parseHtmlReportTitle,
  parseReportTitleFromInfo,
  parseSpecBlock,
  type HtmlReportBlock,
  type ProposedCode,
} from './model/reports';
export { escapeHtml } from './model/escapeHtml';
export { injectThemeTokens, PREVIEW_HEIGHT_MESSAGE } from './model/themeTokens';
export { clampWidth, sideColumnMax, PREVIEW_MAX_WIDTH, PREVIEW_MIN_WIDTH } from './model/columnWidth';
export {
  useColumnResize,
  type ColumnResize,
  type ColumnResizeHandleProps,
  type ColumnResizeOptions,
} from './useColumnResize';
export { ColumnResizeHandle } from './ColumnResizeHandle';
export { HTMLPreviewPanel, type HTMLPreviewPanelProps } from './HTMLPreviewPanel';
