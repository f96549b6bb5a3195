// The block layers: fences first, then the line classes of the prose between them.

import { parseReportTitleFromInfo } from './reports';
import { parseSteps } from './scan';

export type Block =
  /** `goesOn`: the lines of a fence the text began inside of, which a piece before it opened. */
  | { kind: 'code'; text: string; goesOn?: true }
  | { kind: 'prose'; lines: string[] }
  | { kind: 'report'; title?: string; building: boolean };

export type ProseBlock =
  | { kind: 'heading'; level: 1 | 2 | 3; text: string }
  | { kind: 'rule' }
  | { kind: 'quote'; lines: string[] }
  | { kind: 'bullets'; items: string[] }
  | { kind: 'numbers'; items: string[] }
  | { kind: 'paragraph'; lines: string[] };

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
  let prose: string[] = [];
  let fence: OpenFence | null = inCode ? { kind: 'code', start: 0 } : null;

  const endProse = () => {
    if (prose.length > 0) blocks.push({ kind: 'prose', lines: prose });
    prose = [];
  };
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

  // Every line, the empty one after a last line feed too; within a fence only the line that closes it.
  for (let line = 0; line <= text.length;) {
    if (fence) {
      line = fenceLine(text, line);
      if (line < 0) break;
    }
    const feed = text.indexOf('\n', line);
    const end = feed < 0 ? text.length : feed;
    parseSteps.count += end - line + 1;
    if (text.startsWith(FENCE, line)) {
      if (fence) {
        emit(fence, line - 1, false);
        fence = null;
      } else {
        endProse();
        fence = opensReport(text, line, end)
          ? { kind: 'report', title: parseReportTitleFromInfo(text.slice(line + FENCE.length, end)) }
          : { kind: 'code', start: end + 1 };
      }
    } else {
      prose.push(text.slice(line, end));
    }
    line = end + 1;
  }
  if (fence) emit(fence, text.length, true);
  else endProse();
  return { blocks, endsInCode: fence?.kind === 'code' };
}

export type LineClass =
  | { kind: 'blank' }
  | { kind: 'heading'; level: 1 | 2 | 3; text: string }
  | { kind: 'rule' }
  | { kind: 'quote' | 'bullets' | 'numbers' | 'paragraph'; text: string };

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
  // Every kind but a paragraph begins with a character of its own: the first one picks the rule to try.
  let match: RegExpExecArray | null;
  switch (line[0]) {
    case '#':
      if ((match = HEADING.exec(line))) return { kind: 'heading', level: match[1].length as 1 | 2 | 3, text: match[2] };
      break;
    case '-':
    case '*':
    case '_':
      if (RULE.test(line)) return { kind: 'rule' };
      if (line[0] !== '_' && (match = BULLET.exec(line))) return { kind: 'bullets', text: match[1] };
      break;
    case '+':
      if ((match = BULLET.exec(line))) return { kind: 'bullets', text: match[1] };
      break;
    case '>':
      if ((match = QUOTE.exec(line))) return { kind: 'quote', text: match[1] };
      break;
    default:
      if (isBlank(line, 0, line.length)) return { kind: 'blank' };
      if ((match = NUMBERED.exec(line))) return { kind: 'numbers', text: match[1] };
  }
  return { kind: 'paragraph', text: line };
}

type Group = { kind: 'quote' | 'bullets' | 'numbers' | 'paragraph'; texts: string[] };

function groupBlock({ kind, texts }: Group): ProseBlock {
  return kind === 'bullets' || kind === 'numbers' ? { kind, items: texts } : { kind, lines: texts };
}

/** Classifies each line; consecutive lines of one kind make one block, lists never nest. */
export function parseProse(lines: readonly string[]): ProseBlock[] {
  const blocks: ProseBlock[] = [];
  let current = null as Group | null;
  for (const line of lines) {
    parseSteps.count += line.length + 1;
    const found = classify(line);
    if (found.kind === 'blank' || found.kind === 'heading' || found.kind === 'rule') {
      if (current) blocks.push(groupBlock(current));
      current = null;
      if (found.kind !== 'blank') blocks.push(found);
    } else if (current?.kind === found.kind) {
      current.texts.push(found.text);
    } else {
      if (current) blocks.push(groupBlock(current));
      current = { kind: found.kind, texts: [found.text] };
    }
  }
  if (current) blocks.push(groupBlock(current));
  return blocks;
}
