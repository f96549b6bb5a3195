// Inline nodes drawn into an element with DOM calls, not as React elements: a long paragraph holds
// thousands of them, and in WebKit React's own work for each costs more than the node it makes.
// Every text ends up as a text node; the only attribute taken from the source is a link's checked
// address.

import type { InlineNode } from './model/inline';

/** What an element shows: the nodes drawn into it, each its child of the same index. */
export interface ShownInline {
  element: Element;
  nodes: readonly InlineNode[];
}

function drawn(node: InlineNode): ChildNode {
  switch (node.kind) {
    case 'text':
      return document.createTextNode(node.text);
    case 'code': {
      const code = document.createElement('code');
      code.textContent = node.text;
      return code;
    }
    case 'link': {
      const link = document.createElement('a');
      link.setAttribute('href', node.href);
      link.setAttribute('target', '_blank');
      link.setAttribute('rel', 'noopener noreferrer');
      link.setAttribute('referrerpolicy', 'no-referrer');
      return withChildren(link, node.children);
    }
    case 'strong':
      return withChildren(document.createElement('strong'), node.children);
    case 'emphasis':
      return withChildren(document.createElement('em'), node.children);
  }
}

function withChildren(element: Element, nodes: readonly InlineNode[]): Element {
  for (const node of nodes) element.appendChild(drawn(node));
  return element;
}

function sameNode(a: InlineNode, b: InlineNode): boolean {
  if (a === b) return true;
  if (a.kind !== b.kind) return false;
  if ('text' in a) return a.text === (b as typeof a).text;
  if (a.kind === 'link' && a.href !== (b as typeof a).href) return false;
  return sameNodes(a.children, (b as typeof a).children);
}

function sameNodes(a: readonly InlineNode[], b: readonly InlineNode[]): boolean {
  return a.length === b.length && a.every((node, index) => sameNode(node, b[index]));
}

/**
 * Draws `nodes` into `element`, whose children are all drawn here, and which showed `shown` (or
 * nothing yet). What it showed up to the first node that changed stays as it is: a streamed run
 * redraws only its end, and the browser lays out again only from there.
 */
export function drawInline(element: Element, shown: ShownInline | null, nodes: readonly InlineNode[]): ShownInline {
  const before = shown?.element === element ? shown.nodes : [];
  if (before === nodes) return { element, nodes };
  let kept = 0;
  while (kept < before.length && kept < nodes.length && sameNode(before[kept], nodes[kept])) kept++;
  while (element.childNodes.length > kept) element.lastChild?.remove();
  // One insertion for them all: each insertion into the document costs its own bookkeeping.
  const fragment = document.createDocumentFragment();
  for (const node of nodes.slice(kept)) fragment.appendChild(drawn(node));
  element.appendChild(fragment);
  return { element, nodes };
}
