import { expect, test, type Page, type Response } from '@playwright/test';
import { SHOWCASE_OCR_MODEL_REF } from '../src/fakeBridge/showcase/demoShowcase';

// What the page loads at start: a real start parses none of the demo engine, and the boot
// placeholder does not wait for the stylesheets.

/** Texts of the demo engine's data and its showcase. */
const DEMO_MARKERS = [SHOWCASE_OCR_MODEL_REF, 'SAPUILandscape.xml', 'abap-clean-core-readiness'];

/** The bodies of every script and stylesheet the page loads until the frame is mounted. */
async function loadedCode(page: Page, address: string): Promise<Map<string, string>> {
  const bodies = new Map<string, Promise<string>>();
  const collect = (response: Response) => {
    if (/\.(js|css)$/.test(new URL(response.url()).pathname)) bodies.set(response.url(), response.text());
  };
  page.on('response', collect);
  // The page's timers stand, so nothing it does once idle (the areas' prefetch) comes in between.
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 60_000);
  await page.goto(address);
  await expect(page.locator('.app-shell')).toBeAttached();
  // Areas prefetched after the frame mounted are not part of the start; a body still read when the
  // test ends would fail it.
  page.off('response', collect);
  const entries = await Promise.all([...bodies].map(async ([url, body]) => [url, await body] as const));
  return new Map(entries);
}

/** Texts of views the first screen does not show (the debugger, build mode, the learned profile). */
const LATER_VIEW_MARKERS = ['ABAP Debugger', 'Build Mode', 'Learned profile'];

const withMarkers = (code: Map<string, string>, markers = DEMO_MARKERS) =>
  [...code].filter(([, body]) => markers.some((marker) => body.includes(marker))).map(([url]) => url);

test.describe('a start', () => {
  test('without demo loads none of the demo engine or its showcase', async ({ page }) => {
    const code = await loadedCode(page, '/');
    expect(code.size).toBeGreaterThan(0);
    expect(withMarkers(code)).toEqual([]);
  });

  test('with demo loads them', async ({ page }) => {
    const code = await loadedCode(page, '/?demo');
    const demoCode = [...code].filter(([url]) => withMarkers(code).includes(url)).map(([, body]) => body);
    for (const marker of DEMO_MARKERS) expect(demoCode.some((body) => body.includes(marker))).toBe(true);
  });

  for (const address of ['/', '/?demo']) {
    test(`at ${address} loads none of the views that the first screen does not show`, async ({ page }) => {
      const code = await loadedCode(page, address);
      expect(withMarkers(code, LATER_VIEW_MARKERS)).toEqual([]);
    });
  }

  test('paints the boot placeholder while the stylesheets are still on their way', async ({ page }) => {
    const held: string[] = [];
    // Stylesheets are never answered.
    await page.route(/\.css$/, (route) => {
      held.push(route.request().url());
    });
    await page.goto('/?demo', { waitUntil: 'domcontentloaded' });
    await expect.poll(() => held.length).toBeGreaterThan(0);
    await expect.poll(() => page.evaluate(() => performance.getEntriesByName('first-contentful-paint').length)).toBe(1);
    await expect(page.getByText('Loading…')).toBeVisible();
  });
});
