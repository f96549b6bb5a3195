// What a report page is given of the user's theme, and the script that reports its height.
// The table is the report contract of its own: its values differ from the application's themes.

type ReportTokens = readonly (readonly [name: string, value: string])[];

// prettier-ignore
const COLOUR_ROWS: readonly (readonly [string, ...string[]])[] = [
  // name          horizon    paper-ink  telemetry  canvas     arctic     porcelain  carbon
  ['--ink',        '#223548', '#09090b', '#09090b', '#111827', '#111827', '#3f3f46', '#f4f4f5'],
  ['--ink-dim',    '#5b738b', '#52525b', '#52525b', '#4b5563', '#4b5563', '#6b6b73', '#a1a1aa'],
  ['--ink-mute',   '#8295a8', '#71717a', '#71717a', '#6b7280', '#6b7280', '#8a8a92', '#71717a'],
  ['--panel',      '#ffffff', '#ffffff', '#ffffff', '#ffffff', '#ffffff', '#ffffff', '#141417'],
  ['--panel-2',    '#f0f1f3', '#f4f4f5', '#f4f4f5', '#f3f4f6', '#eaecf0', '#f6f5f0', '#1d1d21'],
  ['--panel-3',    '#e4e5e9', '#e4e4e7', '#f4f4f5', '#eceef1', '#e2e5ea', '#efeee8', '#26262b'],
  ['--line',       '#d4d7dd', '#e4e4e7', '#e4e4e7', '#e5e7eb', '#d1d5db', '#e7e5e0', '#2a2a30'],
  ['--red',        '#0070f2', '#18181b', '#4f46e5', '#3b82f6', '#2563eb', '#6366f1', '#2563eb'],
  ['--red-bright', '#3d8dff', '#3f3f46', '#6366f1', '#60a5fa', '#3b82f6', '#818cf8', '#3b82f6'],
  ['--red-deep',   '#0057c0', '#000000', '#3730a3', '#2563eb', '#1d4ed8', '#4f46e5', '#1d4ed8'],
  ['--ok',         '#107e3e', '#166534', '#15803d', '#16a34a', '#15803d', '#16a34a', '#34d399'],
  ['--warn',       '#c2760c', '#a16207', '#b45309', '#ca8a04', '#b45309', '#d97706', '#fbbf24'],
  ['--alert',      '#b00020', '#991b1b', '#b91c1c', '#dc2626', '#dc2626', '#dc2626', '#f87171'],
];

const COLUMNS = ['horizon', 'paper-ink', 'telemetry', 'canvas', 'arctic', 'porcelain', 'carbon'] as const;

const FONT_ROWS: ReportTokens = [
  ['--sans', '-apple-system, BlinkMacSystemFont, "Inter", "Segoe UI", Roboto, "Helvetica Neue", sans-serif'],
  ['--mono', 'ui-monospace, "SF Mono", "JetBrains Mono", Menlo, Consolas, "Liberation Mono", monospace'],
];

const FALLBACK_COLUMN = 'horizon';

export const REPORT_THEME_TOKENS: Readonly<Record<string, ReportTokens>> = Object.fromEntries(
  COLUMNS.map((id, column) => [
    id,
    [...COLOUR_ROWS.map(([name, ...values]) => [name, values[column]] as const), ...FONT_ROWS],
  ]),
);

export const PREVIEW_HEIGHT_MESSAGE = 'orvia-preview-height';

/** The root rule of a theme id's tokens; an unknown or empty id takes the horizon column. */
export function themeRootRule(themeId: string): string {
  const tokens = Object.hasOwn(REPORT_THEME_TOKENS, themeId)
    ? REPORT_THEME_TOKENS[themeId]
    : REPORT_THEME_TOKENS[FALLBACK_COLUMN];
  return ':root{' + tokens.map(([name, value]) => `${name}:${value}`).join(';') + '}';
}

// Runs inside the report page, in its opaque origin: it may start before the body exists.
export const HEIGHT_SCRIPT =
  '<script>(function(){' +
  'function post(){parent.postMessage({type:"' +
  PREVIEW_HEIGHT_MESSAGE +
  '",h:document.body.scrollHeight},"*")}' +
  'function watch(){if(!document.body){document.addEventListener("DOMContentLoaded",watch,{once:true});return}' +
  'post();if(typeof ResizeObserver==="function"){new ResizeObserver(post).observe(document.body)}}' +
  'watch()})()</script>';

const OWN_THEME_STYLE = /<style\s+data-orvia-theme[^<]*<\/style>\s*/;
const ROOT_ONLY_STYLE = /<style[^>]*>\s*:root\{[^}]*\}\s*<\/style>/;
const HEAD_TAG = /<head[^>]*>/;
const HTML_TAG = /<html[^>]*>/;

function insertAt(page: string, index: number, text: string): string {
  return page.slice(0, index) + text + page.slice(index);
}

/** The page with the theme style and the height script placed in it; the page is text, never parsed. */
export function injectThemeTokens(page: string, themeId: string): string {
  const injected = `<style data-orvia-theme>${themeRootRule(themeId)}</style>${HEIGHT_SCRIPT}`;
  const head = `<head>${injected}</head>`;

  let match = OWN_THEME_STYLE.exec(page);
  if (match) return page.slice(0, match.index) + injected + page.slice(match.index + match[0].length);
  if ((match = ROOT_ONLY_STYLE.exec(page))) return insertAt(page, match.index, injected);
  if ((match = HEAD_TAG.exec(page))) return insertAt(page, match.index + match[0].length, injected);
  if ((match = HTML_TAG.exec(page))) return insertAt(page, match.index + match[0].length, head);
  return head + page;
}
