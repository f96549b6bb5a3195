import { expect, test, type Page } from '@playwright/test';
import { DEFAULT_THEME_ID, THEMES } from '../src/styles/themes';

// The static page on its own: the pre-paint theme and the boot self-check, with the bundle
// kept from loading so that only the page's inline scripts run.

async function blockBundle(page: Page) {
  await page.route(/\/assets\/.*\.js$/, (route) => route.abort());
}

async function cacheTheme(page: Page, id: string) {
  await page.addInitScript((themeId) => window.localStorage.setItem('orvia.theme', themeId), id);
}

function rgb(hex: string): string {
  const n = Number.parseInt(hex.slice(1), 16);
  return `rgb(${(n >> 16) & 255}, ${(n >> 8) & 255}, ${n & 255})`;
}

const html = (page: Page) => page.locator('html');

test('the pre-paint maps hold every theme with its base colour and mode', async ({ page }) => {
  await blockBundle(page);
  for (const theme of THEMES) {
    // Init scripts pile up across navigations; the one added last runs last and wins.
    await cacheTheme(page, theme.id);
    await page.goto('/');
    await expect(html(page)).toHaveAttribute('data-theme', theme.id);
    await expect(html(page)).toHaveAttribute('data-theme-mode', theme.mode);
    await expect(html(page)).toHaveCSS('background-color', rgb(theme.tokens['--base']));
    await expect(html(page)).toHaveCSS('color-scheme', theme.mode);
  }
});

test('an unknown cached theme paints the default one, before and after the bundle', async ({ page }) => {
  await cacheTheme(page, 'removed-theme');
  await blockBundle(page);
  await page.goto('/');
  await expect(html(page)).toHaveAttribute('data-theme', DEFAULT_THEME_ID);
  await page.unroute(/\/assets\/.*\.js$/);
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await expect(html(page)).toHaveAttribute('data-theme', DEFAULT_THEME_ID);
});

test('a cached dark theme is painted first and replaced only by the theme of the settings', async ({ page }) => {
  await cacheTheme(page, 'carbon');
  await page.addInitScript(() => {
    const seen: string[] = [];
    (window as unknown as { themesSeen: string[] }).themesSeen = seen;
    new MutationObserver(() => {
      const id = document.documentElement.getAttribute('data-theme') ?? '';
      if (seen[seen.length - 1] !== id) seen.push(id);
    }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-theme'] });
  });
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  // The demo's settings name no theme, so the settings load applies and caches the default.
  await expect(html(page)).toHaveAttribute('data-theme', DEFAULT_THEME_ID);
  expect(await page.evaluate(() => (window as unknown as { themesSeen: string[] }).themesSeen)).toEqual([
    'carbon',
    DEFAULT_THEME_ID,
  ]);
  expect(await page.evaluate(() => window.localStorage.getItem('orvia.theme'))).toBe(DEFAULT_THEME_ID);
});

test('a bundle that never starts shows the first error and Reload after 10 seconds', async ({ page }) => {
  await page.clock.install();
  await blockBundle(page);
  await page.goto('/');
  const fallback = page.locator('#orvia-boot-fallback');
  await expect(fallback).toContainText('Loading…');
  await page.evaluate(() => {
    window.dispatchEvent(new ErrorEvent('error', { message: 'later error' }));
  });
  await page.clock.runFor(10_000);
  await expect(fallback.getByRole('alert')).toHaveText('orvia failed to start: script error');
  await expect(fallback.getByRole('button', { name: 'Reload' })).toBeVisible();
});

test('a host that reported its own failure keeps the generic message away', async ({ page }) => {
  await page.clock.install();
  await blockBundle(page);
  await page.goto('/');
  await page.locator('#orvia-boot-fallback').evaluate((el) => el.setAttribute('data-boot-failed', '1'));
  await page.clock.runFor(10_000);
  await expect(page.getByText(/orvia failed to start/)).toHaveCount(0);
});

test('a frame that mounts in time keeps the self-check silent', async ({ page }) => {
  await page.clock.install();
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await page.clock.runFor(10_000);
  await expect(page.getByText(/orvia failed to start/)).toHaveCount(0);
});
