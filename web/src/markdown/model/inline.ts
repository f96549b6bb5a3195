// The inline layer: code spans, links, strong and emphasis over plain text.
// Every rule is a hand-written scanner rather than a regular expression so that a paragraph full
// of unmatched markers stays linear: each rule skips every start that must fail the same way, and
// all of them look ahead through one `Scanner`, which looks at each character about once.

import { isSafeLinkTarget } from './links';
import { charSet, parseSteps, Scanner } from './scan';
import { isWhiteSpace } from './whiteSpace';

export type InlineNode =
  | { kind: 'text'; text: string }
  | { kind: 'code'; text: string }
  | { kind: 'link'; href: string; children: InlineNode[] }
  | { kind: 'strong'; children: InlineNode[] }
  | { kind: 'emphasis'; children: InlineNode[] };

export type InlineRule = 'code' | 'link' | 'strong' | 'star' | 'underscore';

/** One match of one rule: the source range, the inner text and, for links, the target. */
export interface InlineMatch {
  rule: InlineRule;
  start: number;
  end: number;
  inner: string;
  target?: string;
}

function isWordChar(code: number): boolean {
  return (
    (code >= 48 && code <= 57) || // 0-9
    (code >= 65 && code <= 90) || // A-Z
    (code >= 97 && code <= 122) || // a-z
    code === 95 // _
  );
}

function isWordAt(text: string, index: number): boolean {
  return index >= 0 && index < text.length && isWordChar(text.charCodeAt(index));
}

const BACKTICK = charSet('`');
const CODE_END = charSet((code) => code === 96 || code === 10);
const LABEL_OPEN = charSet('[');
const LABEL_CLOSE = charSet(']');
const TARGET_END = charSet((code) => code === 41 || isWhiteSpace(code));
const STRONG = '**';
const STRONG_MARK = charSet(STRONG);
const FLANKS = {
  '*': { marker: '*', opens: charSet('*'), end: charSet((code) => code === 42 || code === 10) },
  _: { marker: '_', opens: charSet('_'), end: charSet((code) => code === 95 || code === 10) },
} as const;

/** A backtick, one or more characters that are neither backtick nor line feed, a backtick. */
function findCode(scan: Scanner, from: number): InlineMatch | null {
  const { text } = scan;
  let open = scan.next(BACKTICK, from);
  while (open < text.length) {
    const close = scan.next(CODE_END, open + 1);
    if (close < text.length && text[close] === '`' && close > open + 1) {
      return { rule: 'code', start: open, end: close + 1, inner: text.slice(open + 1, close) };
    }
    // No backtick lies between the two, so the next candidate is at or after `close`.
    open = scan.next(BACKTICK, close);
  }
  return null;
}

/** "[", a label without "]", "](", a target without ")" or white space, ")". */
function findLink(scan: Scanner, from: number): InlineMatch | null {
  const { text } = scan;
  let open = scan.next(LABEL_OPEN, from);
  while (open < text.length) {
    const close = scan.next(LABEL_CLOSE, open + 1);
    if (close === text.length) return null;
    if (close > open + 1 && text[close + 1] === '(') {
      // A target that begins before the end of one that ran out ends there too: the scanner
      // answers at once, so a run of openers without a closing parenthesis costs its length.
      const end = scan.next(TARGET_END, close + 2);
      if (end < text.length && text[end] === ')' && end > close + 2) {
        return {
          rule: 'link',
          start: open,
          end: end + 1,
          inner: text.slice(open + 1, close),
          target: text.slice(close + 2, end),
        };
      }
    }
    // An opener before `close` shares its label's end and so what follows it: it fails too.
    open = scan.next(LABEL_OPEN, close + 1);
  }
  return null;
}

/** "**", the shortest run of one or more characters, "**". */
function findStrong(scan: Scanner, from: number): InlineMatch | null {
  const { text } = scan;
  const open = scan.next(STRONG_MARK, from);
  if (open === text.length) return null;
  const close = scan.next(STRONG_MARK, open + 3);
  // With no closer after the first opener there is none after any later one either.
  if (close === text.length) return null;
  return { rule: 'strong', start: open, end: close + 2, inner: text.slice(open + 2, close) };
}

/** As `findStrong`, where an opener without a closer in the text is closed after its end. */
function findStrongClosedAfter(scan: Scanner, from: number): InlineMatch | null {
  const { text } = scan;
  const found = findStrong(scan, from);
  const open = scan.next(STRONG_MARK, from);
  if (found || open === text.length) return found;
  return { rule: 'strong', start: open, end: text.length, inner: text.slice(open + 2) };
}

/** The marker not after a word character, one or more characters other than the marker or a line feed, the marker not before one. */
function findFlanked(scan: Scanner, from: number, flank: (typeof FLANKS)[keyof typeof FLANKS]): InlineMatch | null {
  const { text } = scan;
  const { marker } = flank;
  let open = scan.next(flank.opens, from);
  while (open < text.length) {
    if (isWordAt(text, open - 1)) {
      open = scan.next(flank.opens, open + 1);
      continue;
    }
    // The next marker or line feed after the opener: its closer, if any, and past it the next opener.
    const close = scan.next(flank.end, open + 1);
    if (close === text.length) return null;
    if (text[close] !== marker) {
      open = scan.next(flank.opens, close + 1);
      continue;
    }
    if (close > open + 1 && !isWordAt(text, close + 1)) {
      return {
        rule: marker === '*' ? 'star' : 'underscore',
        start: open,
        end: close + 1,
        inner: text.slice(open + 1, close),
      };
    }
    // No marker lies between the two, so the next opener is that closer.
    open = close;
  }
  return null;
}

/** The rules in precedence order; on a tie of start positions the earlier one wins. */
export const INLINE_RULES: readonly { rule: InlineRule; find: (scan: Scanner, from: number) => InlineMatch | null }[] =
  [
    { rule: 'code', find: findCode },
    { rule: 'link', find: findLink },
    { rule: 'strong', find: findStrong },
    { rule: 'star', find: (scan, from) => findFlanked(scan, from, FLANKS['*']) },
    { rule: 'underscore', find: (scan, from) => findFlanked(scan, from, FLANKS._) },
  ];

function toNode(match: InlineMatch, source: string): InlineNode {
  switch (match.rule) {
    case 'code':
      return { kind: 'code', text: match.inner };
    case 'link':
      return isSafeLinkTarget(match.target ?? '')
        ? { kind: 'link', href: match.target ?? '', children: parseInline(match.inner) }
        : { kind: 'text', text: source.slice(match.start, match.end) };
    case 'strong':
      return { kind: 'strong', children: parseInline(match.inner) };
    case 'star':
    case 'underscore':
      return { kind: 'emphasis', children: parseInline(match.inner) };
  }
}

function pushText(nodes: InlineNode[], text: string): void {
  if (!text) return;
  const last = nodes[nodes.length - 1];
  if (last?.kind === 'text') last.text += text;
  else nodes.push({ kind: 'text', text });
}

/**
 * The matches of one left-to-right scan of `text`, in order; the text between them is plain. With
 * `closedAfter`, strong text the text leaves open is closed after its end.
 */
function topMatches(text: string, closedAfter = false): InlineMatch[] {
  const matches: InlineMatch[] = [];
  // Each rule's last match stays valid until the scan passes its start: a match does not depend
  // on where the search began, so rules are searched again only when they fell behind.
  const pending: (InlineMatch | null | undefined)[] = INLINE_RULES.map(() => undefined);
  const scan = new Scanner(text);
  let position = 0;
  while (position < text.length) {
    let winner: InlineMatch | null = null;
    INLINE_RULES.forEach(({ rule, find }, index) => {
      let match = pending[index];
      if (match === undefined || (match !== null && match.start < position)) {
        match = (closedAfter && rule === 'strong' ? findStrongClosedAfter : find)(scan, position);
        pending[index] = match;
      }
      if (match && (!winner || match.start < winner.start)) winner = match;
    });
    if (!winner) break;
    const found: InlineMatch = winner;
    matches.push(found);
    position = found.end;
  }
  return matches;
}

/** A character some rule begins with; a text without one is plain, whatever its length. */
const OPENERS = /[`[*_]/;

/**
 * Where the text stands in strong text that reaches over its ends, as a piece of a longer
 * paragraph can: `opened`, it begins inside strong text opened before it, which its first "**"
 * closes; `closedAfter`, the strong text it leaves open is closed after its end.
 */
export interface StrongAround {
  opened?: boolean;
  closedAfter?: boolean;
}

export function parseInline(text: string, around?: StrongAround): InlineNode[] {
  if (around?.opened) {
    const close = text.indexOf(STRONG);
    parseSteps.count += (close < 0 ? text.length : close) + 1;
    if (close < 0) {
      const inner = parseInline(text);
      return around.closedAfter ? [{ kind: 'strong', children: inner }] : inner;
    }
    const rest = parseInline(text.slice(close + 2), { closedAfter: around.closedAfter });
    return [{ kind: 'strong', children: parseInline(text.slice(0, close)) }, ...rest];
  }
  // Most texts a match holds are plain: they need no scanner of their own.
  if (!OPENERS.test(text)) return text ? [{ kind: 'text', text }] : [];
  const nodes: InlineNode[] = [];
  let position = 0;
  for (const match of topMatches(text, around?.closedAfter)) {
    pushText(nodes, text.slice(position, match.start));
    const node = toNode(match, text);
    if (node.kind === 'text') pushText(nodes, node.text);
    else nodes.push(node);
    position = match.end;
  }
  pushText(nodes, text.slice(position));
  return nodes;
}

/**
 * What a paragraph's text leaves open over a line feed, to the text after it: only strong text and
 * a link's label reach that far. `strong`: a "**" no match holds, so the text after it is strong
 * up to the next "**"; `strong label`, inside that strong text also a "[" no "]" has followed yet
 * (whatever match holds it). `label`: a "[" no match holds and no "]" has followed: the next "]"
 * decides whether all up to it is a link's label; `label strong`, after it also a "**" that opens
 * strong text should that label fail. While a label is open, the text after it parses as it would
 * with the label failed, and so does all of it once the label fails.
 */
export type Reach = 'none' | 'strong' | 'strong label' | 'label' | 'label strong';

/** Whether strong text is open, as it would be with every label left open failed. */
export const strongIn = (reach: Reach) => reach.includes('strong');

/** Whether a link label is left open. */
export const labelIn = (reach: Reach) => reach.includes('label');

/**
 * Whether the first "]" of `text` is followed by a link's target: a text that begins inside a
 * label left open before it then closes that label into a link (or may: strong text the label
 * is inside of can end first, which only costs a parse of the two together).
 */
export function closesLabel(text: string): boolean {
  const scan = new Scanner(text);
  return linkEnd(scan, scan.next(LABEL_CLOSE, 0)) >= 0;
}

/** What `text`, a paragraph's text that begins inside `from`, leaves open after it. */
export function reachAfter(text: string, from: Reach = 'none'): Reach {
  if (from === 'none') return ownReach(text);
  const scan = new Scanner(text);
  const labelClose = scan.next(LABEL_CLOSE, 0);
  if (from === 'strong' || from === 'strong label') {
    const close = scan.next(STRONG_MARK, 0);
    if (close < text.length) return ownReach(text.slice(close + 2));
    // Within strong text every "[" that a "]" may follow counts, whatever match holds it.
    const label = (from === 'strong label' && labelClose === text.length) || labelLeftOpen(text);
    return label ? 'strong label' : 'strong';
  }
  const end = linkEnd(scan, labelClose);
  if (end >= 0) return ownReach(text.slice(end));
  // Every "[" before the first "]" shares the open label's end, and so its fate.
  const failed = reachAfter(text, from === 'label' ? 'none' : 'strong');
  if (labelClose < text.length) return failed;
  // Still open, the label came before whatever the text leaves open: it decides first.
  return strongIn(failed) ? 'label strong' : 'label';
}

/** Where the link ends whose label the "]" at `close` closes, or -1 when what follows is no target. */
function linkEnd(scan: Scanner, close: number): number {
  const { text } = scan;
  if (close >= text.length || text[close + 1] !== '(') return -1;
  const end = scan.next(TARGET_END, close + 2);
  return end < text.length && text[end] === ')' && end > close + 2 ? end + 1 : -1;
}

/** What a text that begins inside nothing leaves open after it. */
function ownReach(text: string): Reach {
  const lastClose = text.lastIndexOf(']');
  const scan = new Scanner(text);
  let gap = 0;
  let strong = text.length;
  let label = text.length;
  for (const { start, end } of [...topMatches(text), { start: text.length, end: text.length }]) {
    if (label === text.length && scan.next(LABEL_OPEN, Math.max(gap, lastClose + 1)) < start)
      label = scan.next(LABEL_OPEN, Math.max(gap, lastClose + 1));
    if (strong === text.length && scan.next(STRONG_MARK, gap) < start) strong = scan.next(STRONG_MARK, gap);
    gap = end;
  }
  if (label < strong) return strong < text.length ? 'label strong' : 'label';
  if (strong === text.length) return 'none';
  return labelLeftOpen(text.slice(strong)) ? 'strong label' : 'strong';
}

/** Whether some "[" has no "]" after it. */
function labelLeftOpen(text: string): boolean {
  return text.lastIndexOf('[') > text.lastIndexOf(']');
}
