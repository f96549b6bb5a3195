import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  CACHED_THEME_KEY,
  COLOUR_TOKENS,
  DEFAULT_THEME_ID,
  THEMES,
  applyTheme,
  getTheme,
  installThemeStyles,
  isLightTheme,
  readCachedThemeId,
  themeStylesheet,
} from './themes';

afterEach(() => {
  window.localStorage.clear();
  document.documentElement.removeAttribute('data-theme');
  document.documentElement.removeAttribute('data-theme-mode');
  document.head.innerHTML = '';
});

describe('theme catalog', () => {
  it('lists the seven themes in settings order', () => {
    expect(THEMES.map((t) => [t.id, t.label, t.mode])).toEqual([
      ['horizon', 'Morning Horizon', 'light'],
      ['paper-ink', 'Paper & Ink', 'light'],
      ['telemetry', 'Telemetry Light', 'light'],
      ['canvas', 'Canvas & Node', 'light'],
      ['arctic', 'Arctic Workspace', 'light'],
      ['porcelain', 'Soft Porcelain', 'light'],
      ['carbon', 'Carbon Console', 'dark'],
    ]);
  });

  it('defines every colour token in every theme, text on the accent always white', () => {
    for (const theme of THEMES) {
      expect(Object.keys(theme.tokens).sort(), theme.id).toEqual([...COLOUR_TOKENS].sort());
      for (const token of COLOUR_TOKENS) {
        expect(theme.tokens[token].trim(), `${theme.id} ${token}`).not.toBe('');
      }
      expect(theme.tokens['--on-accent']).toBe('#ffffff');
    }
  });

  it('writes one block per theme, horizon as the document default', () => {
    const css = themeStylesheet();
    expect(css.match(/^:root \{/gm)).toHaveLength(1);
    expect(css).toContain(':root {\n  --void: #eceef0;\n  --base: #f5f6f7;');
    for (const theme of THEMES.filter((t) => t.id !== 'horizon')) {
      expect(css).toContain(`:root[data-theme='${theme.id}'] {\n  --void: ${theme.tokens['--void']};`);
    }
    expect(css).toContain('--base: #0a0a0c;');
  });

  it('installs the colour blocks once', () => {
    installThemeStyles();
    installThemeStyles();
    expect(document.head.querySelectorAll('style[data-orvia-themes]')).toHaveLength(1);
  });
});

describe('applyTheme and the cached id', () => {
  it.each([
    ['carbon', 'carbon', 'dark'],
    ['horizon', 'horizon', 'light'],
    ['crimson', 'paper-ink', 'light'],
    ['', 'paper-ink', 'light'],
    [undefined, 'paper-ink', 'light'],
  ])('applyTheme(%j) stamps %s / %s', (id, expectedId, mode) => {
    const entry = applyTheme(id);
    expect(entry.id).toBe(expectedId);
    expect(document.documentElement).toHaveAttribute('data-theme', expectedId);
    expect(document.documentElement).toHaveAttribute('data-theme-mode', mode);
  });

  it('resolves by id, not by catalog position, and never writes storage', () => {
    expect(DEFAULT_THEME_ID).toBe('paper-ink');
    expect(getTheme('nope').id).toBe('paper-ink');
    applyTheme('carbon');
    expect(window.localStorage.getItem(CACHED_THEME_KEY)).toBeNull();
    expect(isLightTheme('carbon')).toBe(false);
    expect(isLightTheme('crimson')).toBe(true);
  });

  it.each([
    ['carbon', 'carbon'],
    ['crimson', ''],
    [null, ''],
  ])('reads the stored %j as %j', (stored, expected) => {
    if (stored !== null) window.localStorage.setItem('orvia.theme', stored);
    expect(readCachedThemeId()).toBe(expected);
  });

  it('reads "" when storage throws', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(readCachedThemeId()).toBe('');
  });
});
