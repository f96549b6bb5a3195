import { describe, expect, it } from 'vitest';
import { HEIGHT_SCRIPT, injectThemeTokens, themeRootRule } from './themeTokens';

const FONTS =
  '--sans:-apple-system, BlinkMacSystemFont, "Inter", "Segoe UI", Roboto, "Helvetica Neue", sans-serif;' +
  '--mono:ui-monospace, "SF Mono", "JetBrains Mono", Menlo, Consolas, "Liberation Mono", monospace';

const HORIZON =
  ':root{--ink:#223548;--ink-dim:#5b738b;--ink-mute:#8295a8;--panel:#ffffff;--panel-2:#f0f1f3;' +
  '--panel-3:#e4e5e9;--line:#d4d7dd;--red:#0070f2;--red-bright:#3d8dff;--red-deep:#0057c0;' +
  `--ok:#107e3e;--warn:#c2760c;--alert:#b00020;${FONTS}}`;

const CARBON =
  ':root{--ink:#f4f4f5;--ink-dim:#a1a1aa;--ink-mute:#71717a;--panel:#141417;--panel-2:#1d1d21;' +
  '--panel-3:#26262b;--line:#2a2a30;--red:#2563eb;--red-bright:#3b82f6;--red-deep:#1d4ed8;' +
  `--ok:#34d399;--warn:#fbbf24;--alert:#f87171;${FONTS}}`;

describe('themeRootRule', () => {
  it.each([
    ['carbon', CARBON],
    ['horizon', HORIZON],
    ['no-such-theme', HORIZON],
    ['', HORIZON],
    ['constructor', HORIZON],
  ])('%j', (id, expected) => {
    expect(themeRootRule(id)).toBe(expected);
  });
});

describe('injectThemeTokens', () => {
  const style = (rule: string) => `<style data-orvia-theme>${rule}</style>`;
  const both = style(CARBON) + HEIGHT_SCRIPT;

  it.each([
    [
      'replaces an earlier theme style and the white space after it',
      `<html><head><style data-orvia-theme>:root{--ink:#000}</style>\n  <title>x</title></head></html>`,
      `<html><head>${both}<title>x</title></head></html>`,
    ],
    [
      'goes before a style that holds only a root rule, which stays as it is',
      '<html><head><meta charset="utf-8"><style> :root{--ink:#123} </style></head></html>',
      `<html><head><meta charset="utf-8">${both}<style> :root{--ink:#123} </style></head></html>`,
    ],
    [
      'goes right after the head tag',
      '<html lang="en"><head data-x="1"><style>body{margin:0}</style></head><body>x</body></html>',
      `<html lang="en"><head data-x="1">${both}<style>body{margin:0}</style></head><body>x</body></html>`,
    ],
    [
      'counts a header tag as a head tag',
      '<body><header>top</header></body>',
      `<body><header>${both}top</header></body>`,
    ],
    [
      'adds a head after the html tag',
      '<!doctype html><html lang="en"><body>x</body></html>',
      `<!doctype html><html lang="en"><head>${both}</head><body>x</body></html>`,
    ],
    ['puts a head in front of a bare page', '<p>bare</p>', `<head>${both}</head><p>bare</p>`],
  ])('%s', (_name, page, expected) => {
    expect(injectThemeTokens(page, 'carbon')).toBe(expected);
  });

  it('keeps dollar signs of the page as they are', () => {
    const page = '<head></head><p>$& $1 $$</p>';
    expect(injectThemeTokens(page, '')).toBe(`<head>${style(HORIZON)}${HEIGHT_SCRIPT}</head><p>$& $1 $$</p>`);
  });
});

describe('the height script', () => {
  it('waits for the body, then posts its scroll height to the parent with any origin', () => {
    const posted: unknown[][] = [];
    let onReady: (() => void) | undefined;
    const fakeDocument = {
      body: null as null | { scrollHeight: number },
      addEventListener: (type: string, listener: () => void) => {
        if (type === 'DOMContentLoaded') onReady = listener;
      },
    };
    const observed: unknown[] = [];
    class FakeResizeObserver {
      constructor(private readonly callback: () => void) {}
      observe(target: unknown) {
        observed.push(target);
        this.callback();
      }
    }
    const body = HEIGHT_SCRIPT.replace(/^<script>|<\/script>$/g, '');
    new Function('parent', 'document', 'ResizeObserver', body)(
      { postMessage: (...args: unknown[]) => posted.push(args) },
      fakeDocument,
      FakeResizeObserver,
    );
    expect(posted).toEqual([]);
    fakeDocument.body = { scrollHeight: 321 };
    onReady?.();
    expect(observed).toEqual([fakeDocument.body]);
    expect(posted[0]).toEqual([{ type: 'orvia-preview-height', h: 321 }, '*']);
  });
});
