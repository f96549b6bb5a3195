// The one renderer of untrusted text. Every piece of the source ends up as a text child of an
// element chosen here; the only attribute taken from the source is a checked link address.

import { memo, useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode } from 'react';
import { CopyButton } from '../overlays/views';
import { drawInline, type ShownInline } from './drawInline';
import { blockPieces, KeptParses, type DrawnBlock } from './model/blockPieces';
import type { InlineNode } from './model/inline';
import { piecesOf } from './model/cuts';
import { keepsSpaces } from './model/spaces';
import { estimatedHeight, farSegments, segmentText, type Segmentation } from './model/segments';
import { ReportCard } from './ReportCard';
import { useCuts } from './useCuts';
import './markdown.css';

/**
 * The ref of the element that shows `nodes`, drawn into it by `drawInline` at each render, from the
 * first node that changed (or into an element that took the place of the last one). The element
 * has no children of React's.
 */
function useInline(nodes: readonly InlineNode[]): (element: Element | null) => void {
  const element = useRef<Element | null>(null);
  const shown = useRef<ShownInline | null>(null);
  useLayoutEffect(() => {
    if (element.current) shown.current = drawInline(element.current, shown.current, nodes);
  });
  return useCallback((shows: Element | null) => {
    element.current = shows;
  }, []);
}

/** A run of a code block's lines, laid out on its own and drawn again only when its text changes. */
const CodePiece = memo(function CodePiece({ text }: { text: string }) {
  if (text === '') return null;
  return (
    <span className="md-code-piece">
      <code role="none">{text}</code>
    </span>
  );
});

/**
 * Finished pieces go in groups: the browser's scroll anchoring looks for its anchor at every
 * layout, and steps over a group above the view where it would look at each of its pieces.
 */
const GROUP_PIECES = 16;

const samePieces = (a: { pieces: readonly string[] }, b: { pieces: readonly string[] }) =>
  a.pieces.length === b.pieces.length && a.pieces.every((piece, index) => piece === b.pieces[index]);

const PieceGroup = memo(function PieceGroup({ pieces }: { pieces: readonly string[] }) {
  return (
    <span className="md-code-group">
      {pieces.map((piece, index) => (
        <CodePiece key={index} text={piece} />
      ))}
    </span>
  );
}, samePieces);

const FinishedPieces = memo(function FinishedPieces({ pieces }: { pieces: readonly string[] }) {
  const groups: ReactNode[] = [];
  for (let start = 0; start < pieces.length; start += GROUP_PIECES)
    groups.push(<PieceGroup key={start} pieces={pieces.slice(start, start + GROUP_PIECES)} />);
  return groups;
});

/**
 * The last piece of a block still streaming. Its text grows by what each chunk adds: a text set
 * anew is laid out again from its first line, one that grows from the line that changed.
 */
function GrowingPiece({ text }: { text: string }) {
  const code = useRef<HTMLElement>(null);
  useLayoutEffect(() => {
    const element = code.current;
    if (!element) return;
    const shown = element.firstChild;
    if (shown instanceof Text && text.startsWith(shown.data)) shown.appendData(text.slice(shown.data.length));
    else element.textContent = text;
  }, [text]);
  if (text === '') return null;
  return (
    <span className="md-code-piece">
      <code role="none" ref={code} />
    </span>
  );
}

/**
 * A long block is drawn in pieces, so an append to a streaming one draws only its last piece
 * again. The copy button copies the text of them all.
 */
function CodeBlock({ parts, open }: { parts: readonly string[]; open: boolean }) {
  const last = parts[parts.length - 1];
  return (
    <div className="md-code" data-state={open ? 'building' : undefined}>
      {/* The block reads as one code element, whatever its pieces. */}
      <pre role="code">
        <FinishedPieces pieces={parts.slice(0, -1)} />
        {open ? <GrowingPiece text={last} /> : <CodePiece text={last} />}
      </pre>
      <CopyButton className="md-code-copy" label="copy code" getText={() => parts.join('\n')} />
    </div>
  );
}

/** The class of a run that keeps all its white space, where collapsing any would show (see `keepsSpaces`). */
const spacesClass = (nodes: InlineNode[]) => (keepsSpaces(nodes) ? 'md-spaces' : undefined);

/**
 * One piece's run of a paragraph or quotation cut into pieces, a block of its own lines, drawn
 * again only when that piece changes: the browser then lays out again only the run that changed,
 * where a change anywhere in one long paragraph lays out all of it.
 */
const InlinePart = memo(function InlinePart({ nodes }: { nodes: InlineNode[] }) {
  const spaces = spacesClass(nodes);
  return <span ref={useInline(nodes)} className={spaces ? `md-part ${spaces}` : 'md-part'} />;
});

function Item({ nodes }: { nodes: InlineNode[] }) {
  return <li ref={useInline(nodes)} />;
}

/** One piece's items of a list, drawn again only when that piece changes. */
const ItemsPart = memo(function ItemsPart({ items }: { items: InlineNode[][] }) {
  return items.map((item, index) => <Item key={index} nodes={item} />);
});

/**
 * The items of a list cut into pieces, each piece's items in a block of their own: an item added
 * to a list of thousands then lays out its piece and not every item of the list. The wrapper is
 * a box without a role, so the list still reads as one list of all its items.
 */
function ListParts({ parts }: { parts: InlineNode[][][] }) {
  if (parts.length === 1) return <ItemsPart items={parts[0]} />;
  return parts.map((items, index) => (
    <div key={index} className="md-items">
      <ItemsPart items={items} />
    </div>
  ));
}

interface ProseProps {
  kind: 'paragraph' | 'quote';
  parts: InlineNode[][];
}

const sameRuns = (a: ProseProps, b: ProseProps) =>
  a.kind === b.kind && a.parts.length === b.parts.length && a.parts.every((part, index) => part === b.parts[index]);

/** A paragraph or quotation of one run. */
function SingleRun({ kind, nodes }: { kind: ProseProps['kind']; nodes: InlineNode[] }) {
  const Block = kind === 'quote' ? 'blockquote' : 'p';
  return <Block ref={useInline(nodes)} className={spacesClass(nodes)} />;
}

/**
 * A paragraph or quotation, drawn again only when one of its pieces' runs changes. The break
 * between two runs' blocks stands for the line feed that joined them.
 */
const Prose = memo(function Prose({ kind, parts }: ProseProps) {
  if (parts.length === 1) return <SingleRun kind={kind} nodes={parts[0]} />;
  const runs = parts.map((part, index) => <InlinePart key={index} nodes={part} />);
  if (kind === 'quote') return <blockquote>{runs}</blockquote>;
  // Named a paragraph: the accessibility tree reads a paragraph of blocks as none.
  return <p role="paragraph">{runs}</p>;
}, sameRuns);

function Heading({ level, nodes }: { level: 1 | 2 | 3; nodes: InlineNode[] }) {
  const Tag = `h${level}` as const;
  return <Tag ref={useInline(nodes)} />;
}

function Block({ block }: { block: DrawnBlock }) {
  switch (block.kind) {
    case 'code':
      return <CodeBlock parts={block.parts} open={block.open} />;
    case 'report':
      return <ReportCard title={block.title} building={block.building} />;
    case 'heading':
      return <Heading level={block.level} nodes={block.content} />;
    case 'rule':
      return <hr />;
    case 'quote':
    case 'paragraph':
      return <Prose kind={block.kind} parts={block.parts} />;
    case 'bullets':
    case 'numbers': {
      const List = block.kind === 'bullets' ? 'ul' : 'ol';
      return (
        <List>
          <ListParts parts={block.parts} />
        </List>
      );
    }
  }
}

/**
 * The blocks of a segment's pieces: each piece is parsed again only when its text, or what it
 * begins inside of, changes, so an append to a long paragraph, quotation, list or code block
 * parses its last piece alone.
 */
function usePieceBlocks(text: string): DrawnBlock[] {
  const cuts = useCuts(text, blockPieces);
  const parses = useRef<KeptParses | null>(null);
  parses.current ??= new KeptParses();
  return parses.current.blocks(piecesOf(cuts), cuts.entries);
}

/** One segment's blocks, parsed and drawn again only when its text changes. */
const Segment = memo(function Segment({ text }: { text: string }) {
  return (
    <div className="md-segment">
      {usePieceBlocks(text).map((block, index) => (
        <Block key={index} block={block} />
      ))}
    </div>
  );
});

/** Far off the view, a placeholder of the segment's estimated height is drawn in its place. */
const Placeholder = memo(function Placeholder({
  index,
  text,
  observe,
}: {
  index: number;
  text: string;
  observe: Observe;
}) {
  return (
    <div
      ref={(element) => (element ? observe(element) : undefined)}
      className="md-placeholder"
      data-segment={index}
      style={{ height: estimatedHeight(text) }}
    />
  );
});

type Observe = (element: HTMLElement) => () => void;

/** Segments drawn nearer than this to the view; beyond it, placeholders until the user scrolls close. */
const NEAR_VIEW = '100% 0px';
/**
 * How far above its end a text shown at once is drawn, in window heights: the view (never taller
 * than the window), the reach of `NEAR_VIEW` above it, and one more for estimates that run tall.
 */
const DRAWN_AT_ONCE_WINDOWS = 3;

function scrollParent(element: Element): Element | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    if (overflowY === 'auto' || overflowY === 'scroll') return parent;
  }
  return null;
}

/**
 * The segments still drawn as placeholders, and the observer that draws each once it nears the
 * view. A text shown at once starts with its earlier segments far off; segments added while it
 * streams are drawn at once, and a drawn segment stays drawn.
 */
function usePlaceholders(initial: Segmentation): [ReadonlySet<number>, Observe] {
  // Without an observer (a test's document) every segment is drawn.
  const [hidden, setHidden] = useState(() =>
    typeof IntersectionObserver === 'undefined'
      ? new Set<number>()
      : farSegments(piecesOf(initial), DRAWN_AT_ONCE_WINDOWS * window.innerHeight),
  );
  const observer = useRef<IntersectionObserver | null>(null);
  useEffect(() => () => observer.current?.disconnect(), []);
  const observe = useCallback<Observe>((element) => {
    observer.current ??= new IntersectionObserver(
      (entries) => {
        const near = entries
          .filter((entry) => entry.isIntersecting)
          .map((entry) => Number((entry.target as HTMLElement).dataset.segment));
        if (near.length > 0) setHidden((set) => new Set([...set].filter((i) => !near.includes(i))));
      },
      { root: scrollParent(element), rootMargin: NEAR_VIEW },
    );
    observer.current.observe(element);
    return () => observer.current?.unobserve(element);
  }, []);
  return [hidden, observe];
}

function drawn(segment: string, index: number, hidden: ReadonlySet<number>, observe: Observe): ReactNode {
  if (segment === '') return null;
  if (hidden.has(index)) return <Placeholder key={index} index={index} text={segment} observe={observe} />;
  return <Segment key={index} text={segment} />;
}

/**
 * The finished segments, drawn again only when one more finishes or a placeholder is drawn, so
 * a streamed chunk leaves all of them alone.
 */
const Finished = memo(function Finished({
  segments,
  hidden,
  observe,
}: {
  segments: readonly string[];
  hidden: ReadonlySet<number>;
  observe: Observe;
}) {
  return segments.map((segment, index) => drawn(segment, index, hidden, observe));
});

export interface MarkdownProps {
  text: string;
}

/**
 * A long text is drawn segment by segment: while a reply streams only its last segment changes,
 * so only that one is parsed and drawn again, and segments far off the view wait as placeholders.
 * The blocks are the same as one parse of the whole.
 */
export const Markdown = memo(function Markdown({ text }: MarkdownProps) {
  const current = useCuts(text, segmentText);
  const [hidden, observe] = usePlaceholders(current);
  const { done } = current;
  return (
    <div className="markdown">
      <Finished segments={done} hidden={hidden} observe={observe} />
      {drawn(text.slice(current.tailStart), done.length, hidden, observe)}
    </div>
  );
});
