import { expect, test, type Page } from '@playwright/test';
import { watchErrors } from './support/pageErrors';
import { RAIL_VIEWS } from './support/railViews';

// The frame on the demo engine, in the built bundle.

const readiness = (page: Page) => page.locator('.readiness-badge');

test('the demo boots into the frame with the engine ready', async ({ page }) => {
  const errors = watchErrors(page);
  await page.goto('/?demo');
  await expect(readiness(page)).toHaveText('Engine ready');
  await expect(readiness(page)).toHaveAttribute('data-status', 'ready');
  await expect(page.getByRole('button', { name: 'Engine ready. Open diagnostics.' })).toBeVisible();
  await expect(page.locator('#orvia-boot-fallback')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Connect SAP' })).toBeVisible();
  await expect(page.getByText('v dev')).toBeVisible();
  await expect(page.getByText('SAP tools unavailable.')).toHaveCount(0);
  expect(errors).toEqual([]);
});

test('a stopped demo engine draws the engine banner', async ({ page }) => {
  await page.goto('/?demo&engine=stopped');
  const banner = page.getByRole('alert').filter({ hasText: 'SAP tools unavailable.' });
  await expect(banner).toContainText('The engine has been shut down.');
  await banner.getByRole('button', { name: 'Open Settings →' }).click();
  await expect(page.locator('.app-shell')).toHaveAttribute('data-view', 'settings');
});

/** Views whose heading is not their rail label. */
const VIEW_HEADINGS: Readonly<Record<string, string>> = { Build: 'Build Mode', Debug: 'ABAP Debugger' };

test('every view opens in the demo without a console error', async ({ page }) => {
  const errors = watchErrors(page);
  await page.goto('/?demo&debug');
  await expect(readiness(page)).toHaveText('Engine ready');
  const rail = page.getByRole('navigation', { name: 'Main' });
  for (const label of RAIL_VIEWS) {
    await rail.getByRole('button', { name: label, exact: true }).click();
    await expect(rail.getByRole('button', { name: `${label} (active)` })).toHaveAttribute('aria-pressed', 'true');
    const heading = VIEW_HEADINGS[label] ?? label;
    await expect(page.getByRole('main').getByRole('heading', { name: heading, exact: true })).toBeVisible();
  }
  await page.getByRole('button', { name: /^orvia/ }).click();
  await expect(
    page.getByRole('main').getByRole('heading', { name: 'Connect a system to start exploring SAP.' }),
  ).toBeVisible();
  expect(errors).toEqual([]);
});

test.describe('views keep their content off the rail', () => {
  for (const [label, heading] of [
    ['Build', 'Build Mode'],
    ['Flow', 'Flow'],
  ] as const) {
    test(label, async ({ page }) => {
      await page.setViewportSize({ width: 1400, height: 900 });
      await page.goto('/?demo');
      await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: label, exact: true }).click();
      const title = page.getByRole('main').getByRole('heading', { name: heading, exact: true });
      await expect(title).toBeVisible();
      const main = await page.getByRole('main').boundingBox();
      const box = await title.boundingBox();
      expect(box!.x - main!.x).toBeGreaterThanOrEqual(16);
    });
  }
});

test('the coding-run deep link opens a run of the demo', async ({ page }) => {
  await page.goto('/?demo&coding-run');
  await expect(page.locator('.app-shell')).toHaveAttribute('data-view', 'coding-run');
  await expect(page.getByRole('main').getByRole('heading', { name: 'Coding run run-demo' })).toBeVisible();
});

test('the status popover lists the checks and closes on Escape', async ({ page }) => {
  await page.goto('/?demo');
  await readiness(page).click();
  const popover = page.getByRole('dialog', { name: 'system status' });
  await expect(popover.getByText('Quarn is running.')).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(popover).toHaveCount(0);
});

test('Ctrl+K toggles the command palette from anywhere', async ({ page }) => {
  await page.goto('/?demo');
  await expect(readiness(page)).toHaveText('Engine ready');
  await page.keyboard.press('Control+k');
  await expect(page.getByRole('dialog', { name: 'Command palette' })).toBeVisible();
  await page.keyboard.press('Control+k');
  await expect(page.getByRole('dialog', { name: 'Command palette' })).toHaveCount(0);
});

test('the rail collapses to icons and expands again', async ({ page }) => {
  await page.goto('/?demo');
  await page.getByRole('button', { name: 'Collapse sidebar' }).click();
  await expect(page.locator('.app-shell')).toHaveAttribute('data-sidenav', 'collapsed');
  await expect(page.getByText('System access')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Skills', exact: true })).toBeVisible();
  await page.getByRole('button', { name: 'Expand sidebar' }).click();
  await expect(page.locator('.app-shell')).toHaveAttribute('data-sidenav', 'expanded');
});

test.describe('breakpoints', () => {
  test('at 1,100 px the subtitle goes; at 820 px the rail gives way to the compact menu', async ({ page }) => {
    await page.setViewportSize({ width: 1100, height: 800 });
    await page.goto('/?demo');
    const subtitle = page.getByText('Autonomous SAP agents, controlled by design.');
    await expect(readiness(page)).toHaveText('Engine ready');
    await expect(subtitle).toBeHidden();
    await expect(page.getByRole('navigation', { name: 'Main' })).toBeVisible();
    await expect(page.getByRole('button', { name: 'open navigation menu' })).toBeHidden();

    await page.setViewportSize({ width: 820, height: 800 });
    await expect(page.getByRole('navigation', { name: 'Main' })).toBeHidden();
    await page.getByRole('button', { name: 'open navigation menu' }).click();
    const menu = page.getByRole('dialog', { name: 'primary navigation' });
    await menu.getByRole('button', { name: 'Flow', exact: true }).click();
    await expect(menu).toHaveCount(0);
    await expect(page.locator('.app-shell')).toHaveAttribute('data-view', 'flow');

    await page.setViewportSize({ width: 1101, height: 800 });
    await expect(subtitle).toBeVisible();
  });
});
