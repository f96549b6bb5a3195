// The colour themes: one token set each, applied to the document by two attributes on <html>.
// The static page (index.html) repeats every id with its `--base` colour and mode, because it
// paints before any module runs; a theme added here needs an entry there too.

export type ThemeMode = 'dark' | 'light';

/** The colour tokens every theme sets; the accent ramp is named `--red` whatever its hue. */
export const COLOUR_TOKENS = [
  '--void',
  '--base',
  '--red',
  '--red-bright',
  '--red-deep',
  '--red-dim',
  '--red-soft',
  '--red-glow',
  '--red-line',
  '--ink',
  '--ink-dim',
  '--ink-mute',
  '--panel',
  '--panel-2',
  '--panel-3',
  '--line',
  '--line-soft',
  '--line-hot',
  '--on-accent',
  '--ok',
  '--warn',
  '--alert',
  '--info',
  '--shadow',
  '--focus',
] as const;

export type ColourToken = (typeof COLOUR_TOKENS)[number];
export type ThemeTokens = Readonly<Record<ColourToken, string>>;

export interface ThemeEntry {
  /** Matches the `data-theme` block of the stylesheet. */
  id: string;
  /** Shown in the Appearance settings. */
  label: string;
  mode: ThemeMode;
  tokens: ThemeTokens;
}

export const DEFAULT_THEME_ID = 'paper-ink';
export const CACHED_THEME_KEY = 'orvia.theme';

/** The focus ring: the base colour inside a translucent ring of the accent. */
function focusRing(base: string, accent: string): string {
  return `0 0 0 2px ${base}, 0 0 0 4px ${accent}`;
}

// In the order the settings list shows them. `horizon` is the document's default token set.
export const THEMES: readonly ThemeEntry[] = [
  {
    id: 'horizon',
    label: 'Morning Horizon',
    mode: 'light',
    tokens: {
      '--void': '#eceef0',
      '--base': '#f5f6f7',
      '--red': '#0070f2',
      '--red-bright': '#1a85ff',
      '--red-deep': '#0057c2',
      '--red-dim': '#5a9ef0',
      '--red-soft': 'rgba(0, 112, 242, 0.1)',
      '--red-glow': 'rgba(0, 112, 242, 0.24)',
      '--red-line': 'rgba(0, 112, 242, 0.4)',
      '--ink': '#223548',
      '--ink-dim': '#475e75',
      '--ink-mute': '#6a7d90',
      '--panel': '#ffffff',
      '--panel-2': '#f0f2f4',
      '--panel-3': '#e5e9ec',
      '--line': '#d5dadd',
      '--line-soft': '#e5e8ea',
      '--line-hot': '#a9b4be',
      '--on-accent': '#ffffff',
      '--ok': '#107e3e',
      '--warn': '#c2760c',
      '--alert': '#b00020',
      '--info': '#0a6ed1',
      '--shadow': '0 1px 2px rgba(34, 53, 72, 0.06), 0 4px 12px rgba(34, 53, 72, 0.08)',
      '--focus': focusRing('#f5f6f7', 'rgba(0, 112, 242, 0.4)'),
    },
  },
  {
    id: 'paper-ink',
    label: 'Paper & Ink',
    mode: 'light',
    tokens: {
      '--void': '#f4f4f5',
      '--base': '#fafafa',
      '--red': '#18181b',
      '--red-bright': '#27272a',
      '--red-deep': '#09090b',
      '--red-dim': '#52525b',
      '--red-soft': 'rgba(24, 24, 27, 0.06)',
      '--red-glow': 'rgba(24, 24, 27, 0.16)',
      '--red-line': 'rgba(24, 24, 27, 0.28)',
      '--ink': '#09090b',
      '--ink-dim': '#52525b',
      '--ink-mute': '#71717a',
      '--panel': '#ffffff',
      '--panel-2': '#f4f4f5',
      '--panel-3': '#e4e4e7',
      '--line': '#e4e4e7',
      '--line-soft': '#f1f1f2',
      '--line-hot': '#a1a1aa',
      '--on-accent': '#ffffff',
      '--ok': '#166534',
      '--warn': '#a16207',
      '--alert': '#991b1b',
      '--info': '#1e40af',
      '--shadow': 'none',
      '--focus': focusRing('#fafafa', 'rgba(24, 24, 27, 0.35)'),
    },
  },
  {
    id: 'telemetry',
    label: 'Telemetry Light',
    mode: 'light',
    tokens: {
      '--void': '#f4f4f5',
      '--base': '#fafafa',
      '--red': '#4f46e5',
      '--red-bright': '#6366f1',
      '--red-deep': '#4338ca',
      '--red-dim': '#818cf8',
      '--red-soft': 'rgba(79, 70, 229, 0.08)',
      '--red-glow': 'rgba(79, 70, 229, 0.22)',
      '--red-line': 'rgba(79, 70, 229, 0.35)',
      '--ink': '#09090b',
      '--ink-dim': '#52525b',
      '--ink-mute': '#71717a',
      '--panel': '#ffffff',
      '--panel-2': '#f4f4f5',
      '--panel-3': '#e4e4e7',
      '--line': '#e4e4e7',
      '--line-soft': '#f0f0f2',
      '--line-hot': '#a1a1aa',
      '--on-accent': '#ffffff',
      '--ok': '#15803d',
      '--warn': '#b45309',
      '--alert': '#b91c1c',
      '--info': '#2563eb',
      '--shadow': '0 1px 2px rgba(9, 9, 11, 0.05), 0 4px 12px rgba(9, 9, 11, 0.06)',
      '--focus': focusRing('#fafafa', 'rgba(79, 70, 229, 0.4)'),
    },
  },
  {
    id: 'canvas',
    label: 'Canvas & Node',
    mode: 'light',
    tokens: {
      '--void': '#f3f4f6',
      '--base': '#f9fafb',
      '--red': '#2b6fd6',
      '--red-bright': '#4a86e8',
      '--red-deep': '#1f56ad',
      '--red-dim': '#7aa5e8',
      '--red-soft': 'rgba(43, 111, 214, 0.08)',
      '--red-glow': 'rgba(43, 111, 214, 0.22)',
      '--red-line': 'rgba(43, 111, 214, 0.35)',
      '--ink': '#111827',
      '--ink-dim': '#4b5563',
      '--ink-mute': '#6b7280',
      '--panel': '#ffffff',
      '--panel-2': '#f3f4f6',
      '--panel-3': '#e5e7eb',
      '--line': '#e5e7eb',
      '--line-soft': '#f0f1f3',
      '--line-hot': '#9ca3af',
      '--on-accent': '#ffffff',
      '--ok': '#16a34a',
      '--warn': '#ca8a04',
      '--alert': '#dc2626',
      '--info': '#2563eb',
      '--shadow': '0 1px 3px rgba(17, 24, 39, 0.08)',
      '--focus': focusRing('#f9fafb', 'rgba(43, 111, 214, 0.4)'),
    },
  },
  {
    id: 'arctic',
    label: 'Arctic Workspace',
    mode: 'light',
    tokens: {
      '--void': '#e9ebef',
      '--base': '#f3f4f6',
      '--red': '#2563eb',
      '--red-bright': '#3b82f6',
      '--red-deep': '#1d4ed8',
      '--red-dim': '#93b4f5',
      '--red-soft': 'rgba(37, 99, 235, 0.08)',
      '--red-glow': 'rgba(37, 99, 235, 0.22)',
      '--red-line': 'rgba(37, 99, 235, 0.35)',
      '--ink': '#111827',
      '--ink-dim': '#4b5563',
      '--ink-mute': '#6b7280',
      '--panel': '#ffffff',
      '--panel-2': '#eaecf0',
      '--panel-3': '#dfe2e7',
      '--line': '#d1d5db',
      '--line-soft': '#e5e7eb',
      '--line-hot': '#9ca3af',
      '--on-accent': '#ffffff',
      '--ok': '#15803d',
      '--warn': '#b45309',
      '--alert': '#dc2626',
      '--info': '#1d4ed8',
      '--shadow': '0 1px 2px rgba(17, 24, 39, 0.06), 0 6px 16px rgba(17, 24, 39, 0.08)',
      '--focus': focusRing('#f3f4f6', 'rgba(37, 99, 235, 0.4)'),
    },
  },
  {
    id: 'porcelain',
    label: 'Soft Porcelain',
    mode: 'light',
    tokens: {
      '--void': '#f4f3ee',
      '--base': '#fcfcf9',
      '--red': '#5f5ce8',
      '--red-bright': '#7a77ee',
      '--red-deep': '#4a47c9',
      '--red-dim': '#a3a1f3',
      '--red-soft': 'rgba(95, 92, 232, 0.08)',
      '--red-glow': 'rgba(95, 92, 232, 0.22)',
      '--red-line': 'rgba(95, 92, 232, 0.35)',
      '--ink': '#3f3f46',
      '--ink-dim': '#5f5f68',
      '--ink-mute': '#85858d',
      '--panel': '#ffffff',
      '--panel-2': '#f6f5f0',
      '--panel-3': '#eceae3',
      '--line': '#e7e5e0',
      '--line-soft': '#efeee9',
      '--line-hot': '#bdbab2',
      '--on-accent': '#ffffff',
      '--ok': '#16a34a',
      '--warn': '#d97706',
      '--alert': '#dc2626',
      '--info': '#4f46e5',
      '--shadow': '0 1px 2px rgba(63, 63, 70, 0.05), 0 4px 14px rgba(63, 63, 70, 0.07)',
      '--focus': focusRing('#fcfcf9', 'rgba(95, 92, 232, 0.4)'),
    },
  },
  {
    id: 'carbon',
    label: 'Carbon Console',
    mode: 'dark',
    tokens: {
      '--void': '#050506',
      '--base': '#0a0a0c',
      '--red': '#2563eb',
      '--red-bright': '#3b82f6',
      '--red-deep': '#1d4ed8',
      '--red-dim': '#1e3a8a',
      '--red-soft': 'rgba(37, 99, 235, 0.14)',
      '--red-glow': 'rgba(37, 99, 235, 0.32)',
      '--red-line': 'rgba(37, 99, 235, 0.5)',
      '--ink': '#f4f4f5',
      '--ink-dim': '#a1a1aa',
      '--ink-mute': '#71717a',
      '--panel': '#141417',
      '--panel-2': '#1d1d21',
      '--panel-3': '#26262b',
      '--line': '#2a2a30',
      '--line-soft': '#1f1f24',
      '--line-hot': '#3f3f46',
      '--on-accent': '#ffffff',
      '--ok': '#34d399',
      '--warn': '#fbbf24',
      '--alert': '#f87171',
      '--info': '#60a5fa',
      '--shadow': '0 8px 24px rgba(0, 0, 0, 0.5)',
      '--focus': focusRing('#0a0a0c', 'rgba(37, 99, 235, 0.5)'),
    },
  },
];

/** The entry with that id; else the default theme (looked up by id, not position). */
export function getTheme(id: string | null | undefined): ThemeEntry {
  return THEMES.find((theme) => theme.id === id) ?? THEMES.find((theme) => theme.id === DEFAULT_THEME_ID) ?? THEMES[0];
}

export function isLightTheme(id: string | null | undefined): boolean {
  return getTheme(id).mode === 'light';
}

/** Stamps the resolved theme on <html>. Storing the choice is the caller's business. */
export function applyTheme(id: string | null | undefined, doc: Document = document): ThemeEntry {
  const theme = getTheme(id);
  doc.documentElement.setAttribute('data-theme', theme.id);
  doc.documentElement.setAttribute('data-theme-mode', theme.mode);
  return theme;
}

/** The stored theme id when it is one of ours; "" when absent, unknown or unreadable. */
export function readCachedThemeId(): string {
  try {
    const id = window.localStorage.getItem(CACHED_THEME_KEY);
    return id !== null && THEMES.some((theme) => theme.id === id) ? id : '';
  } catch {
    return '';
  }
}

function tokenRule(selector: string, tokens: ThemeTokens): string {
  const body = COLOUR_TOKENS.map((token) => `  ${token}: ${tokens[token]};`).join('\n');
  return `${selector} {\n${body}\n}`;
}

/**
 * The colour blocks of the stylesheet: `horizon` on `:root`, every other theme under its
 * `data-theme` selector. Generated from THEMES so the stylesheet and the token sets that
 * are handed to other documents (HTML reports) cannot drift apart.
 */
export function themeStylesheet(): string {
  return THEMES.map((theme) =>
    tokenRule(theme.id === 'horizon' ? ':root' : `:root[data-theme='${theme.id}']`, theme.tokens),
  ).join('\n');
}

const THEME_STYLE_ATTRIBUTE = 'data-orvia-themes';

/** Puts the colour blocks into the document head once. */
export function installThemeStyles(doc: Document = document): void {
  if (doc.head.querySelector(`style[${THEME_STYLE_ATTRIBUTE}]`)) return;
  const style = doc.createElement('style');
  style.setAttribute(THEME_STYLE_ATTRIBUTE, '');
  style.textContent = themeStylesheet();
  doc.head.prepend(style);
}
