// The inline layer: code spans, links, strong and emphasis over plain text.
// Every rule is a hand-written scanner rather than a regular expression so that a paragraph full
// of unmatched markers stays linear: each scanner skips every start that must fail the same way.

import { isSafeLinkTarget } from './links';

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

function isWhiteSpace(char: string): boolean {
  return /\s/.test(char);
}

/** A backtick, one or more characters that are neither backtick nor line feed, a backtick. */
function findCode(text: string, from: number): InlineMatch | null {
  let open = text.indexOf('`', from);
  while (open !== -1) {
    let close = open + 1;
    while (close < text.length && text[close] !== '`' && text[close] !== '\n') close++;
    if (close < text.length && text[close] === '`' && close > open + 1) {
      return { rule: 'code', start: open, end: close + 1, inner: text.slice(open + 1, close) };
    }
    // No backtick lies between the two, so the next candidate is at or after `close`.
    open = text.indexOf('`', close);
  }
  return null;
}

/** "[", a label without "]", "](", a target without ")" or white space, ")". */
function findLink(text: string, from: number): InlineMatch | null {
  let open = text.indexOf('[', from);
  while (open !== -1) {
    const close = text.indexOf(']', open + 1);
    if (close === -1) return null;
    if (close > open + 1 && text[close + 1] === '(') {
      let end = close + 2;
      while (end < text.length && text[end] !== ')' && !isWhiteSpace(text[end])) end++;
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
    open = text.indexOf('[', close + 1);
  }
  return null;
}

/** "**", the shortest run of one or more characters, "**". */
function findStrong(text: string, from: number): InlineMatch | null {
  const open = text.indexOf('**', from);
  if (open === -1) return null;
  const close = text.indexOf('**', open + 3);
  // With no closer after the first opener there is none after any later one either.
  if (close === -1) return null;
  return { rule: 'strong', start: open, end: close + 2, inner: text.slice(open + 2, close) };
}

/** The marker not after a word character, one or more characters other than the marker or a line feed, the marker not before one. */
function findFlanked(text: string, from: number, marker: '*' | '_'): InlineMatch | null {
  let open = text.indexOf(marker, from);
  while (open !== -1) {
    if (!isWordAt(text, open - 1)) {
      let close = open + 1;
      while (close < text.length && text[close] !== marker && text[close] !== '\n') close++;
      if (close < text.length && text[close] === marker && close > open + 1 && !isWordAt(text, close + 1)) {
        return {
          rule: marker === '*' ? 'star' : 'underscore',
          start: open,
          end: close + 1,
          inner: text.slice(open + 1, close),
        };
      }
    }
    open = text.indexOf(marker, open + 1);
  }
  return null;
}

/** The rules in precedence order; on a tie of start positions the earlier one wins. */
export const INLINE_RULES: readonly { rule: InlineRule; find: (text: string, from: number) => InlineMatch | null }[] = [
  { rule: 'code', find: findCode },
  { rule: 'link', find: findLink },
  { rule: 'strong', find: findStrong },
  { rule: 'star', find: (text, from) => findFlanked(text, from, '*') },
  { rule: 'underscore', find: (text, from) => findFlanked(text, from, '_') },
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

export function parseInline(text: string): InlineNode[] {
  const nodes: InlineNode[] = [];
  // Each rule's last match stays valid until the scan passes its start: a match does not depend
  // on where the search began, so rules are searched again only when they fell behind.
  const pending: (InlineMatch | null | undefined)[] = INLINE_RULES.map(() => undefined);
  let position = 0;
  while (position < text.length) {
    let winner: InlineMatch | null = null;
    INLINE_RULES.forEach(({ find }, index) => {
      let match = pending[index];
      if (match === undefined || (match !== null && match.start < position)) {
        match = find(text, position);
        pending[index] = match;
      }
      if (match && (!winner || match.start < winner.start)) winner = match;
    });
    if (!winner) break;
    const found: InlineMatch = winner;
    pushText(nodes, text.slice(position, found.start));
    const node = toNode(found, text);
    if (node.kind === 'text') pushText(nodes, node.text);
    else nodes.push(node);
    position = found.end;
  }
  pushText(nodes, text.slice(position));
  return nodes;
}
