// The block layers: fences first, then the line classes of the prose between them.

import { parseReportTitleFromInfo } from './reports';
import { parseSteps } from './scan';
import { isWhiteSpace } from './whiteSpace';

export type Block =
  /** `goesOn`: the lines of a fence the text began inside of, which a piece before it opened. */
  | { kind: 'code'; text: string; goesOn?: true }
  /** `text`: the lines between fences as they stand in the source. */
  | { kind: 'prose'; text: string }
  | { kind: 'report'; title?: string; building: boolean };

export type ProseBlock =
  | { kind: 'heading'; level: 1 | 2 | 3; text: string }
  | { kind: 'rule' }
  /** `text`: the block's inline text, its lines joined by line feeds. */
  | { kind: 'quote'; text: string }
  | { kind: 'bullets'; items: string[] }
  | { kind: 'numbers'; items: string[] }
  | { kind: 'paragraph'; text: string };

export const FENCE = '```';
const REPORT_OPENER = /^html-report(\s|$)/;

/** Whether the fence line from `line` to `end` opens a report fence, when it opens one. */
export function opensReport(text: string, line: number, end: number): boolean {
  return REPORT_OPENER.test(text.slice(line + FENCE.length, end));
}

/** Where the next line that begins with a fence begins, from `line` on, or -1. */
export function fenceLine(text: string, line: number): number {
  if (text.startsWith(FENCE, line)) return line;
  const feed = text.indexOf(`\n${FENCE}`, line);
  parseSteps.count += (feed < 0 ? text.length : feed) - line + 1;
  return feed < 0 ? -1 : feed + 1;
}

/** An open code fence holds where its lines begin: its text is cut from the source in one piece. */
type OpenFence = { kind: 'code'; start: number } | { kind: 'report'; title?: string };

/** The blocks of a text split at its fences, and whether the text ends inside a code fence. */
export interface Fences {
  blocks: Block[];
  endsInCode: boolean;
}

/**
 * Splits the text at its fences; a fence still open at the end is shown as it stands. With
 * `inCode`, the text begins inside a code fence a text before it opened: the lines before its
 * close, if any, are a code block that goes on.
 */
export function splitFences(text: string, inCode = false): Fences {
  const blocks: Block[] = [];
  let fence: OpenFence | null = inCode ? { kind: 'code', start: 0 } : null;

  // The lines of a code fence joined by line feeds are the source from its first line to the line
  // feed before `end`, less one trailing line feed.
  // Of a fence the text began inside of, no line at all goes on (a close on its first line), and
  // nor does one empty line: the line feed before it, where the text was cut, was the last one.
  const emit = (open: OpenFence, end: number, building: boolean) => {
    if (open.kind === 'report') blocks.push({ kind: 'report', title: open.title, building });
    else if (inCode && open.start === 0) {
      const code = end > 0 ? text.slice(0, end) : '';
      if (code !== '')
        blocks.push({ kind: 'code', text: code.endsWith('\n') ? code.slice(0, -1) : code, goesOn: true });
    } else {
      const code = text.slice(open.start, end);
      blocks.push({ kind: 'code', text: code.endsWith('\n') ? code.slice(0, -1) : code });
    }
  };

  // Every line, the empty one after a last line feed too, but only fence lines are looked at: the
  // lines before one are prose outside a fence, and the lines of the fence within one.
  for (let line = 0; line <= text.length;) {
    const at = fenceLine(text, line);
    if (!fence && at !== line) blocks.push({ kind: 'prose', text: text.slice(line, at < 0 ? text.length : at - 1) });
    if (at < 0) break;
    const feed = text.indexOf('\n', at);
    const end = feed < 0 ? text.length : feed;
    parseSteps.count += end - at + 1;
    if (fence) {
      emit(fence, at - 1, false);
      fence = null;
    } else {
      fence = opensReport(text, at, end)
        ? { kind: 'report', title: parseReportTitleFromInfo(text.slice(at + FENCE.length, end)) }
        : { kind: 'code', start: end + 1 };
    }
    line = end + 1;
  }
  if (fence) emit(fence, text.length, true);
  return { blocks, endsInCode: fence?.kind === 'code' };
}

export type LineClass =
  | { kind: 'blank' }
  | { kind: 'heading'; level: 1 | 2 | 3; text: string }
  | { kind: 'rule' }
  | { kind: 'quote' | 'bullets' | 'numbers'; text: string }
  | { kind: 'paragraph'; text: string };

// The rest of a line is any text: a line may still carry a carriage return or a line separator.
const BLANK = /^\s*$/;
const HEADING = /^(#{1,3})\s+(.*)$/s;
const RULE = /^(-{3,}|\*{3,}|_{3,})\s*$/;
const QUOTE = /^>\s?(.*)$/s;
const BULLET = /^[-*+]\s+(.*)$/s;
const NUMBERED = /^\d+\.\s+(.*)$/s;

/** Whether the line from `start` to `end` is blank; most lines are told apart by their first character. */
export function isBlank(text: string, start: number, end: number): boolean {
  if (start === end) return true;
  const first = text.charCodeAt(start);
  if (first > 32 && first < 0xa0) return false;
  return BLANK.test(text.slice(start, end));
}

export function classify(line: string): LineClass {
  const found = classifyAt(line, 0, line.length);
  return found.kind === 'paragraph' ? { kind: 'paragraph', text: line } : found;
}

/** A line's class, where a paragraph's line is not cut out of the text. */
type LineKind = Exclude<LineClass, { kind: 'paragraph' }> | { kind: 'paragraph' };

/** The kind of the line from `start` to `end`. */
export function lineKindAt(text: string, start: number, end: number): LineClass['kind'] {
  return classifyAt(text, start, end).kind;
}

const PARAGRAPH_LINE: LineKind = { kind: 'paragraph' };

/**
 * The class of the line from `start` to `end`. Every kind but a paragraph begins with a character
 * of its own, and a rule or a bullet with two: most lines are told apart by those, and only a line
 * that may be of another kind is cut out of the text for its pattern.
 */
function classifyAt(text: string, start: number, end: number): LineKind {
  let match: RegExpExecArray | null;
  const first = text[start];
  switch (start < end ? first : '') {
    case '#':
      match = HEADING.exec(text.slice(start, end));
      return match ? { kind: 'heading', level: match[1].length as 1 | 2 | 3, text: match[2] } : PARAGRAPH_LINE;
    case '-':
    case '*':
    case '_':
      if (text[start + 1] === first && text[start + 2] === first && RULE.test(text.slice(start, end)))
        return { kind: 'rule' };
      if (first === '_' || !isWhiteSpace(text.charCodeAt(start + 1))) return PARAGRAPH_LINE;
      match = BULLET.exec(text.slice(start, end));
      return match ? { kind: 'bullets', text: match[1] } : PARAGRAPH_LINE;
    case '+':
      match = BULLET.exec(text.slice(start, end));
      return match ? { kind: 'bullets', text: match[1] } : PARAGRAPH_LINE;
    case '>':
      match = QUOTE.exec(text.slice(start, end));
      return match ? { kind: 'quote', text: match[1] } : PARAGRAPH_LINE;
    default:
      if (isBlank(text, start, end)) return { kind: 'blank' };
      match = first >= '0' && first <= '9' ? NUMBERED.exec(text.slice(start, end)) : null;
      return match ? { kind: 'numbers', text: match[1] } : PARAGRAPH_LINE;
  }
}

/** Lines of one kind that make one block: a paragraph's are its stretch of the source. */
type Group =
  { kind: 'paragraph'; start: number; end: number } | { kind: 'quote' | 'bullets' | 'numbers'; texts: string[] };

function groupBlock(group: Group, text: string): ProseBlock {
  switch (group.kind) {
    case 'paragraph':
      return { kind: 'paragraph', text: text.slice(group.start, group.end) };
    case 'quote':
      return { kind: 'quote', text: group.texts.join('\n') };
    default:
      return { kind: group.kind, items: group.texts };
  }
}

/** Classifies each line of the prose; consecutive lines of one kind make one block, lists never nest. */
export function parseProse(text: string): ProseBlock[] {
  const blocks: ProseBlock[] = [];
  let current = null as Group | null;
  for (let line = 0; line <= text.length;) {
    const feed = text.indexOf('\n', line);
    const end = feed < 0 ? text.length : feed;
    parseSteps.count += end - line + 1;
    const found = classifyAt(text, line, end);
    if (found.kind === 'blank' || found.kind === 'heading' || found.kind === 'rule') {
      if (current) blocks.push(groupBlock(current, text));
      current = null;
      if (found.kind !== 'blank') blocks.push(found);
    } else if (current?.kind !== found.kind) {
      if (current) blocks.push(groupBlock(current, text));
      current =
        found.kind === 'paragraph'
          ? { kind: 'paragraph', start: line, end }
          : { kind: found.kind, texts: [found.text] };
    } else if (current.kind === 'paragraph') current.end = end;
    else if ('text' in found) current.texts.push(found.text);
    line = end + 1;
  }
  if (current) blocks.push(groupBlock(current, text));
  return blocks;
}
