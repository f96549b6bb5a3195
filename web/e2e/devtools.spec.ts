import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// With `debug` the cockpit calls the demo engine's tools and the docked console shows the
// interface's own console lines beside the engine's.
test.use({ permissions: ['clipboard-read', 'clipboard-write'] });
failOnPageErrors();

async function open(page: Page) {
  await page.goto('/?demo&debug');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  return page.getByRole('region', { name: 'Debug console' });
}

const messages = (console: ReturnType<Page['getByRole']>) =>
  console.locator('.console-row:not(.console-head) .console-message');

test('the cockpit calls a tool and shows its result', async ({ page }) => {
  await open(page);
  await page.getByRole('button', { name: 'Developer' }).click();
  const request = page.getByRole('region', { name: 'request and result' });
  await request.getByLabel('arguments (JSON)').fill('42');
  await request.getByRole('button', { name: 'submit' }).click();
  await expect(request.getByRole('alert')).toHaveText('arguments must be valid JSON');
  await request.getByLabel('arguments (JSON)').fill('');
  await request.getByRole('button', { name: 'submit' }).click();
  await expect(request.getByText('ZCL_DEMO_CLASS definition')).toBeVisible();
  await expect(request.getByRole('alert')).toHaveCount(0);
  await expect(page.getByRole('region', { name: 'agent activity stream' })).toContainText('No events yet.');
});

test('the console collapses, filters and copies the interface warnings', async ({ page }) => {
  const dock = await open(page);
  await page.evaluate(() => {
    for (let i = 0; i < 3; i++) console.warn('cache miss', { key: 'T001' });
    console.info('view ready');
    console.error('render failed');
  });
  const counts = dock.getByRole('status');
  await expect(counts).toContainText('3 warn');
  await expect(counts).toContainText('errors');
  await expect(messages(dock).filter({ hasText: 'cache miss' })).toHaveText(['cache miss {"key":"T001"} ×3']);

  await dock.getByRole('group', { name: 'level filter' }).getByRole('button', { name: 'warn' }).click();
  await dock.getByRole('group', { name: 'source filter' }).getByRole('button', { name: 'frontend' }).click();
  await expect(messages(dock)).toHaveText(['cache miss {"key":"T001"} ×3']);
  await dock.getByRole('button', { name: 'copy' }).click();
  await expect(dock.getByRole('button', { name: 'copied' })).toBeVisible();
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  expect(copied).toMatch(/^\d\d:\d\d:\d\d\.\d{3} \[warn\] \(frontend\) cache miss \{"key":"T001"\} ×3$/);

  await dock.getByRole('searchbox', { name: 'filter logs' }).fill('nothing like it');
  await expect(dock.getByText('no entries')).toBeVisible();
  await dock.getByRole('group', { name: 'level filter' }).getByRole('button', { name: 'all' }).click();
  await dock.getByRole('searchbox', { name: 'filter logs' }).fill('RENDER');
  await expect(messages(dock)).toHaveText(['render failed']);
});

test('Escape in the bug report opened from the console closes only the report', async ({ page }) => {
  const dock = await open(page);
  await dock.getByRole('button', { name: 'download' }).click();
  const report = page.getByRole('dialog', { name: 'Report a bug' });
  await expect(report).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(report).toBeHidden();
  await expect(dock).toBeVisible();
  await dock.getByRole('searchbox', { name: 'filter logs' }).press('Escape');
  await expect(dock).toBeHidden();
});
