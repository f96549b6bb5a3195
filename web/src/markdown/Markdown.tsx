// The one renderer of untrusted text. Every piece of the source ends up as a text child of an
// element chosen here; the only attribute taken from the source is a checked link address.

import { memo, useMemo, type ReactNode } from 'react';
import { CopyButton } from '../overlays';
import { parseMarkdown, type DocumentBlock } from './model/document';
import type { InlineNode } from './model/inline';
import { ReportCard } from './ReportCard';
import './markdown.css';

function Inline({ nodes }: { nodes: InlineNode[] }): ReactNode {
  return nodes.map((node, index) => {
    switch (node.kind) {
      case 'text':
        return node.text;
      case 'code':
        return <code key={index}>{node.text}</code>;
      case 'link':
        return (
          <a key={index} href={node.href} target="_blank" rel="noopener noreferrer" referrerPolicy="no-referrer">
            <Inline nodes={node.children} />
          </a>
        );
      case 'strong':
        return (
          <strong key={index}>
            <Inline nodes={node.children} />
          </strong>
        );
      case 'emphasis':
        return (
          <em key={index}>
            <Inline nodes={node.children} />
          </em>
        );
    }
  });
}

function CodeBlock({ text }: { text: string }) {
  return (
    <div className="md-code">
      <pre>
        <code>{text}</code>
      </pre>
      <CopyButton className="md-code-copy" label="copy code" getText={() => text} />
    </div>
  );
}

function Block({ block }: { block: DocumentBlock }) {
  switch (block.kind) {
    case 'code':
      return <CodeBlock text={block.text} />;
    case 'report':
      return <ReportCard title={block.title} building={block.building} />;
    case 'heading': {
      const Heading = `h${block.level}` as const;
      return (
        <Heading>
          <Inline nodes={block.content} />
        </Heading>
      );
    }
    case 'rule':
      return <hr />;
    case 'quote':
      return (
        <blockquote>
          <Inline nodes={block.content} />
        </blockquote>
      );
    case 'bullets':
    case 'numbers': {
      const List = block.kind === 'bullets' ? 'ul' : 'ol';
      return (
        <List>
          {block.items.map((item, index) => (
            <li key={index}>
              <Inline nodes={item} />
            </li>
          ))}
        </List>
      );
    }
    case 'paragraph':
      return (
        <p>
          <Inline nodes={block.content} />
        </p>
      );
  }
}

export interface MarkdownProps {
  text: string;
}

export const Markdown = memo(function Markdown({ text }: MarkdownProps) {
  const blocks = useMemo(() => parseMarkdown(text), [text]);
  return (
    <div className="markdown">
      {blocks.map((block, index) => (
        <Block key={index} block={block} />
      ))}
    </div>
  );
});
