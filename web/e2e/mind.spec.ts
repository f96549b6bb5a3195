import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The Mind view on the demo engine: memories, entities, and the WebGL graph in its own chunk.

failOnPageErrors({ consoleErrors: true });

const GRAPH_CHUNK = /\/assets\/MindGraphCanvas-[^/]+\.js$/;

async function openMind(page: Page) {
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Mind' }).click();
  await expect(page.getByRole('tablist', { name: 'Mind sections' })).toBeVisible();
}

const tab = (page: Page, name: string) =>
  page.getByRole('tablist', { name: 'Mind sections' }).getByRole('tab', { name, exact: true });

/** Pixels the label layer painted: sigma writes node names on a 2D canvas above the WebGL ones. */
const paintedLabelPixels = (page: Page) =>
  page.evaluate(() => {
    const layers = [...document.querySelectorAll<HTMLCanvasElement>('.mind-graph-canvas canvas')];
    return layers.reduce((sum, layer) => {
      const ctx = layer.getContext('2d');
      if (!ctx || layer.width === 0) return sum;
      const { data } = ctx.getImageData(0, 0, layer.width, layer.height);
      let painted = 0;
      for (let i = 3; i < data.length; i += 4) if (data[i] !== 0) painted += 1;
      return sum + painted;
    }, 0);
  });

test('memories: three sessions, a timeline, and the entity tables', async ({ page }) => {
  await openMind(page);
  await expect(tab(page, 'Memories')).toHaveAttribute('aria-selected', 'true');
  const sessions = page.getByRole('list', { name: 'Sessions' });
  await expect(sessions.getByRole('listitem')).toHaveCount(3);
  await expect(sessions.getByRole('listitem').first()).toContainText('8 events · 25m ago');
  await sessions.getByRole('button', { name: /^Why is ZSD_PRICING_HDR double-posting\?/ }).click();
  const timeline = page.getByRole('list', { name: 'Event timeline' });
  await expect(timeline.getByRole('listitem')).toHaveCount(5);
  await expect(timeline).toContainText('duplicate write to ZSD_PRICING_HDR');

  await page.getByRole('tablist', { name: 'Memories sections' }).getByRole('tab', { name: 'Entities' }).click();
  await expect(page.getByRole('table', { name: 'Entities (30)' })).toBeVisible();
  await page.getByRole('searchbox', { name: 'Filter entities' }).fill('pricing');
  await expect(page.getByRole('table', { name: /^Entities \(\d+\)$/ })).not.toHaveAccessibleName('Entities (30)');
});

test('the graph chunk loads only on Graph; the graph is drawn, focused and reset', async ({ page }) => {
  const chunks: string[] = [];
  page.on('request', (request) => {
    if (GRAPH_CHUNK.test(new URL(request.url()).pathname)) chunks.push(request.url());
  });
  await openMind(page);
  await expect(page.getByRole('list', { name: 'Sessions' }).getByRole('listitem')).toHaveCount(3);
  expect(chunks).toEqual([]);

  await tab(page, 'Graph').click();
  const region = page.getByRole('region', { name: 'Mind graph canvas' });
  await expect(
    region.getByRole('img', { name: 'Semantic graph of SAP entities the assistant has touched' }),
  ).toBeVisible();
  await expect(page.getByText('30 nodes · 49 links · overview')).toBeVisible();
  expect(chunks).toHaveLength(1);
  await expect.poll(() => paintedLabelPixels(page)).toBeGreaterThan(0);

  await page.getByRole('textbox', { name: 'Focus on an entity id' }).fill('CLAS:ZCL_SD_PRICING');
  await page.getByRole('button', { name: 'Focus' }).click();
  await expect(page.getByText('30 nodes · 49 links · around CLAS:ZCL_SD_PRICING')).toBeVisible();
  await page.getByRole('button', { name: 'Overview' }).click();
  await expect(page.getByText('30 nodes · 49 links · overview')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Overview' })).toHaveCount(0);
});

test('twenty switches to and from Graph never exhaust the WebGL contexts', async ({ page }) => {
  const warnings: string[] = [];
  page.on('console', (message) => {
    if (/too many active webgl contexts|context lost/i.test(message.text())) warnings.push(message.text());
  });
  await openMind(page);
  const image = page.getByRole('img', { name: 'Semantic graph of SAP entities the assistant has touched' });
  for (let i = 0; i < 20; i += 1) {
    await tab(page, 'Graph').click();
    await expect(image).toBeVisible();
    await expect.poll(() => page.locator('.mind-graph-canvas canvas').count()).toBeGreaterThan(0);
    await tab(page, 'Memories').click();
    await expect(image).toHaveCount(0);
  }
  await tab(page, 'Graph').click();
  await expect.poll(() => paintedLabelPixels(page)).toBeGreaterThan(0);
  const lost = await page.evaluate(() =>
    [...document.querySelectorAll<HTMLCanvasElement>('.mind-graph-canvas canvas')]
      .map((layer) => layer.getContext('webgl2'))
      .filter((gl): gl is WebGL2RenderingContext => gl !== null)
      .some((gl) => gl.isContextLost()),
  );
  expect(lost).toBe(false);
  expect(warnings).toEqual([]);
});

test('Objects, Customizing and Docs share one knowledge base, fresh again after another tab', async ({ page }) => {
  await openMind(page);
  await tab(page, 'Objects').click();
  const scope = page.getByRole('textbox', { name: 'Package scope' });
  await expect(scope).toHaveValue('$ZDEMO');
  await scope.fill('Z*');
  await tab(page, 'Customizing').click();
  await tab(page, 'Docs').click();
  await expect(scope).toHaveValue('Z*');
  await tab(page, 'Library').click();
  await expect(page.getByRole('list', { name: 'Documents' })).toBeVisible();
  await tab(page, 'Objects').click();
  await expect(scope).toHaveValue('$ZDEMO');
});
