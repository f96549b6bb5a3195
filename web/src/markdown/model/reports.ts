// Text parsers that lift a report page, a specification and generated files out of a reply.
// They read the text with patterns, never as Markdown: a report fence here may close mid-line.

export interface HtmlReportBlock {
  title: string;
  html: string;
}

export interface ProposedCode {
  file: string;
  content: string;
}

const REPORT_BLOCK = /```html-report\s+title=["']([^"']+)["'][^\n]*\n([\s\S]*?)```/g;
const INFO_TITLE = /title=["']([^"']+)["']/;
const SPEC_BLOCK = /```spec[^\n]*\n([\s\S]*?)```/g;
const CODE_BLOCK = /```code[^\n]*?\bfile=["']([^"']+)["'][^\n]*\n([\s\S]*?)```/g;

function withoutTrailingLineFeeds(text: string): string {
  return text.replace(/\n+$/, '');
}

function lastMatch(pattern: RegExp, text: string): RegExpExecArray | undefined {
  let last: RegExpExecArray | undefined;
  for (const match of text.matchAll(pattern)) last = match;
  return last;
}

/** The last closed report with a title, or none. */
export function parseHtmlReportBlock(text: string): HtmlReportBlock | undefined {
  if (!text) return undefined;
  const match = lastMatch(REPORT_BLOCK, text);
  return match ? { title: match[1], html: withoutTrailingLineFeeds(match[2]) } : undefined;
}

export function parseHtmlReportTitle(text: string): string | undefined {
  return parseHtmlReportBlock(text)?.title;
}

/** The `title` attribute of a fence's opening line, given the text after its backticks. */
export function parseReportTitleFromInfo(info: string): string | undefined {
  return INFO_TITLE.exec(info)?.[1];
}

/** The body of the last specification block, or none. */
export function parseSpecBlock(text: string): string | undefined {
  if (!text) return undefined;
  const match = lastMatch(SPEC_BLOCK, text);
  return match ? withoutTrailingLineFeeds(match[1]) : undefined;
}

/** Every generated-file block with a `file` attribute, in the order of the text. */
export function parseCodeBlocks(text: string): ProposedCode[] {
  if (!text) return [];
  return [...text.matchAll(CODE_BLOCK)].map((match) => ({
    file: match[1],
    content: withoutTrailingLineFeeds(match[2]),
  }));
}
