// A reply beside its report preview, as a conversation shows them: a hostile reply by default,
// the demo's fit-gap reply with ?showcase. For the renderer's and the preview's browser tests.
// `?bench` shows a reply the benchmark sets and streams into through `window.__orviaMarkdownBench`.
import '../styles';
import MarkdownIt from 'markdown-it';
import { flushSync } from 'react-dom';
import { createRoot, type Root } from 'react-dom/client';
import type { ChatTurn } from '../api';
import { contextGauge } from '../chat/views';
import { SHOWCASE_CHAT_TREE } from '../fakeBridge/showcase/demoShowcaseChats';
import {
  ColumnResizeHandle,
  HTMLPreviewPanel,
  injectThemeTokens,
  Markdown,
  parseHtmlReportBlock,
  sideColumnMax,
  useColumnResize,
} from '../markdown';
import { parseMarkdown } from '../markdown/model/document';
import { applyTheme } from '../styles/themes';
import './markdownTestPage.css';

// Each line would set window.__executed if anything of it ran in this page.
const HOSTILE_REPORT = `<!doctype html><html><head><title>Hostile</title></head><body style="margin:0">
<p id="facts">running…</p><div style="height:1200px">tall report</div>
<script>
const facts = ['origin: ' + self.origin];
try { parent.document.title; facts.push('parent: reachable'); } catch (e) { facts.push('parent: blocked'); }
try { parent.__executed = 'report'; } catch (e) {}
try { localStorage.setItem('x', '1'); facts.push('storage: open'); } catch (e) { facts.push('storage: blocked'); }
facts.push('opener: ' + (top.opener === null ? 'none' : 'present'));
document.getElementById('facts').textContent = facts.join(' | ');
</script></body></html>`;

const HOSTILE_REPLY = [
  'Hostile reply',
  '<script>window.__executed = "script"</script>',
  '<img src="x" onerror="window.__executed = \'onerror\'">',
  '<style>body { display: none }</style>',
  '[click me](javascript:window.__executed="link")',
  '[data link](data:text/html,<script>parent.__executed="data"</script>)',
  '[safe link](https://example.com/a)',
  '&lt;b&gt;not bold&lt;/b&gt;',
  '',
  '```html-report title="Hostile"',
  HOSTILE_REPORT,
  '```',
].join('\n');

function showcaseReply(): string {
  const chat = SHOWCASE_CHAT_TREE.workspaces[0].chats.find((c) => c.id === 'chat-html-report');
  return chat?.turns.at(-1)?.content ?? '';
}

function ReplyWithPreview({ text }: { text: string }) {
  const report = parseHtmlReportBlock(text);
  const resize = useColumnResize({ storageKey: 'orvia.previewWidth', max: sideColumnMax(window.innerWidth) });
  return (
    <main className="md-test" style={{ ['--preview-width' as string]: `${resize.width}px` }}>
      <article className="md-test-reply" aria-label="Reply">
        <Markdown text={text} />
      </article>
      {report ? (
        <>
          <ColumnResizeHandle resize={resize} />
          <aside className="md-test-preview">
            <HTMLPreviewPanel html={injectThemeTokens(report.html, 'carbon')} title={report.title} onClose={() => {}} />
          </aside>
        </>
      ) : null}
    </main>
  );
}

/** Each call draws, lays out and follows the bottom, and answers how many milliseconds that took. */
interface MarkdownBench {
  /** Draws `text` as a new reply. */
  show(text: string): number;
  /** Appends to the reply, as a streamed chunk does. */
  append(text: string): number;
  /** Of the last append, the milliseconds of the first read of the grown reply: the engine joins
   * the reply and the chunk into one string there, whoever reads it first. */
  joined(): number;
  /** The same two as static paragraphs, one per blank-line block: what the browser alone costs. */
  showPlain(text: string): number;
  appendPlain(text: string): number;
  /** The same text as a well-kept peer renders it, parsed and drawn as its HTML, under the same styles. */
  showMarkdownIt(text: string): number;
  /** The milliseconds of the parse alone, of this renderer and of the peer (to its HTML text). */
  parse(text: string): number;
  parseMarkdownIt(text: string): number;
  /** Streams the chunks into the reply, one per animation frame, and answers the frames' lengths. */
  streamFrames(chunks: readonly string[]): Promise<number[]>;
  /** What a conversation reads again per chunk beside drawing the reply: its report block and the
   * context gauge over the chat, with the reply as the streaming last turn. */
  readChat(): number;
  clear(): void;
}

declare global {
  interface Window {
    __orviaMarkdownBench?: MarkdownBench;
  }
}

/**
 * A flow under the renderer's own styles, for what it is compared with: a paragraph there keeps
 * its line feeds as the renderer's do, so both lay out the same lines.
 */
function markdownFlow(): HTMLDivElement {
  const flow = document.createElement('div');
  flow.className = 'markdown';
  return flow;
}

function markdownBench(box: HTMLElement): MarkdownBench {
  let root: Root | null = null;
  let shown = '';
  let plain: Text | null = null;
  let joined = 0;
  const timed = (draw: () => void) => {
    const started = performance.now();
    draw();
    box.scrollTop = box.scrollHeight;
    return performance.now() - started;
  };
  const clear = () => {
    root?.unmount();
    root = null;
    box.replaceChildren();
    plain = null;
  };
  const render = (text: string) => {
    shown = text;
    root ??= createRoot(box);
    flushSync(() => root?.render(<Markdown text={text} />));
  };
  return {
    show(text) {
      clear();
      return timed(() => render(text));
    },
    append: (text) =>
      timed(() => {
        const grown = shown + text;
        const started = performance.now();
        grown.charCodeAt(0);
        joined = performance.now() - started;
        render(grown);
      }),
    joined: () => joined,
    showPlain(text) {
      clear();
      return timed(() => {
        const flow = markdownFlow();
        for (const block of text.split('\n\n')) {
          const paragraph = flow.appendChild(document.createElement('p'));
          plain = paragraph.appendChild(document.createTextNode(block));
        }
        box.append(flow);
      });
    },
    appendPlain: (text) => timed(() => plain?.appendData(text)),
    parse(text) {
      const started = performance.now();
      parseMarkdown(text);
      return performance.now() - started;
    },
    parseMarkdownIt(text) {
      const peer = new MarkdownIt();
      const started = performance.now();
      peer.render(text);
      return performance.now() - started;
    },
    showMarkdownIt(text) {
      clear();
      const peer = new MarkdownIt();
      return timed(() => {
        const flow = markdownFlow();
        flow.innerHTML = peer.render(text);
        box.append(flow);
      });
    },
    streamFrames: (chunks) =>
      new Promise((resolve) => {
        const frames: number[] = [];
        let next = 0;
        let last: number | undefined;
        const frame = (now: number) => {
          if (last !== undefined) frames.push(now - last);
          last = now;
          if (next === chunks.length) return resolve(frames);
          render(shown + chunks[next++]);
          box.scrollTop = box.scrollHeight;
          requestAnimationFrame(frame);
        };
        // The frame that paints the reply as it stands goes first, unmeasured.
        requestAnimationFrame(() => requestAnimationFrame(frame));
      }),
    readChat() {
      const turns: ChatTurn[] = [
        { id: 'question', role: 'user', content: 'Check the pricing of customer 100045.' },
        { id: 'reply', role: 'assistant', content: shown, pending: true },
      ];
      const started = performance.now();
      parseHtmlReportBlock(shown);
      contextGauge({ modelId: 'gpt-4o', turns, draft: '', attachments: [], calibrationRatio: 1 });
      return performance.now() - started;
    },
    clear,
  };
}

applyTheme('horizon');
if (new URLSearchParams(window.location.search).has('bench')) {
  const box = document.createElement('article');
  box.className = 'md-test-reply md-test-bench';
  document.getElementById('root')?.append(box);
  window.__orviaMarkdownBench = markdownBench(box);
} else {
  const text = new URLSearchParams(window.location.search).has('showcase') ? showcaseReply() : HOSTILE_REPLY;
  createRoot(document.getElementById('root') as HTMLElement).render(<ReplyWithPreview text={text} />);
}
