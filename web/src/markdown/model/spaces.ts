// Which white space a run of a paragraph or quotation keeps on screen. A run is drawn with its
// line feeds kept and other white space collapsed: WebKit lays text out about ten times slower
// with every space kept, a long paragraph without a line feed too. A run that collapsing would
// show otherwise keeps all of its white space.

import type { InlineNode } from './inline';

/**
 * What collapsing shows otherwise: a run of spaces or tabs, a tab or another control space, a
 * space at a line's start. A single space at a line's end shows in neither way: kept, it hangs
 * past the line's end.
 */
const SHOWN_COLLAPSED = /[ \t]{2}|[\t\v\f\r]|^ |\n /;

/** The text the nodes show, in order, the text of inline code included. */
function shownText(nodes: readonly InlineNode[]): string {
  return nodes.map((node) => ('text' in node ? node.text : shownText(node.children))).join('');
}

/** Whether the run the nodes make shows otherwise with white space other than line feeds collapsed. */
export function keepsSpaces(nodes: readonly InlineNode[]): boolean {
  return SHOWN_COLLAPSED.test(shownText(nodes));
}
