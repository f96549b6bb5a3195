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
