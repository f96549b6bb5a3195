import { render } from '@testing-library/react';
import { createRequire } from 'node:module';
import { describe, expect, it } from 'vitest';
import { Markdown } from './Markdown';

interface Example {
  markdown: string;
  number: number;
}

// The CommonMark examples: raw HTML, entities, autolinks, images, every odd corner of the syntax.
const { tests: EXAMPLES } = createRequire(import.meta.url)('commonmark-spec') as { tests: Example[] };

/** The elements the renderer may make, and for each the attributes it may give them with the values allowed. */
const ALLOWED: Record<string, Record<string, RegExp>> = {
  div: {
    class: /^(markdown|md-segment|md-code|md-report|md-placeholder)$/,
    role: /^status$/,
    'aria-live': /^polite$/,
    'aria-busy': /^(true|false)$/,
    'data-state': /^(building|built)$/,
  },
  span: {
    class: /^(md-part( md-spaces)?|md-(code-piece|code-group|report-dot|report-label|report-hint))$/,
    'aria-hidden': /^true$/,
  },
  pre: { role: /^code$/ },
  code: { role: /^none$/ },
  button: { type: /^button$/, class: /^copy-button md-code-copy$/, 'aria-label': /^copy code$/ },
  p: { role: /^paragraph$/, class: /^md-spaces$/ },
  h1: {},
  h2: {},
  h3: {},
  hr: {},
  blockquote: { class: /^md-spaces$/ },
  ul: {},
  ol: {},
  li: {},
  strong: {},
  em: {},
  a: {
    href: /^(https?|mailto):/i,
    target: /^_blank$/,
    rel: /^noopener noreferrer$/,
    referrerpolicy: /^no-referrer$/,
  },
};

/** Every element or attribute of the rendered tree that the allow list does not hold. */
function outsideAllowList(root: Element): string[] {
  const found: string[] = [];
  for (const element of root.querySelectorAll('*')) {
    const tag = element.tagName.toLowerCase();
    const attributes = ALLOWED[tag];
    if (!attributes) {
      found.push(`<${tag}>`);
      continue;
    }
    for (const { name, value } of element.attributes) {
      if (!attributes[name]?.test(value)) found.push(`<${tag} ${name}=${JSON.stringify(value)}>`);
    }
  }
  return found;
}

describe('the CommonMark examples', () => {
  it('are all there', () => {
    expect(EXAMPLES.length).toBeGreaterThanOrEqual(600);
  });

  it('each render with nothing outside the allow list', () => {
    const outside: string[] = [];
    for (const { markdown, number } of EXAMPLES) {
      const { container, unmount } = render(<Markdown text={markdown} />);
      outside.push(...outsideAllowList(container).map((what) => `example ${number}: ${what}`));
      unmount();
    }
    expect(outside).toEqual([]);
  });
});
