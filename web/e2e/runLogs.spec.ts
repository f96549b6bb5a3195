import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The top bar's run indicator and the run-log drawer over the demo's three coding runs.

failOnPageErrors();

test('the top bar counts the runs in flight and the drawer follows, restarts, stops and clears them', async ({
  page,
}) => {
  await page.goto('/?demo');
  const indicator = page.getByRole('button', { name: '2 runs in progress — open logs' });
  await expect(indicator).toBeVisible();
  await expect(indicator).toHaveAttribute('title', '2 runs in progress — open logs');
  await indicator.click();

  const drawer = page.getByRole('dialog', { name: 'Run logs' });
  await expect(drawer.getByRole('heading', { name: 'Run logs' })).toBeVisible();
  const runs = drawer.getByRole('navigation', { name: 'Runs' });
  await expect(runs.getByRole('button', { name: /^Open run / })).toHaveCount(3);
  await expect(runs.getByRole('button', { name: 'Open run run-implementing' })).toHaveAttribute('aria-current', 'true');
  // An id stays on one line, also at its hyphens.
  const idHeights = await runs
    .locator('.run-log-id')
    .evaluateAll((ids) =>
      ids.map((id) => id.getBoundingClientRect().height / parseFloat(getComputedStyle(id).fontSize)),
    );
  for (const height of idHeights) expect(height).toBeLessThan(2);
  const log = drawer.getByRole('log');
  await expect(log).toContainText('[stdout] writing ZDEMO_CLS…');
  await expect(log).toContainText('phase red-ok → implementing');

  const row = (runId: string) => runs.getByRole('listitem').filter({ has: page.getByLabel(`Open run ${runId}`) });
  const choose = async (runId: string, action: string) => {
    await row(runId).getByRole('button', { name: 'Run actions' }).click();
    await row(runId).getByRole('menuitem', { name: action }).click();
  };

  await choose('run-done', 'Restart');
  await expect(runs.getByRole('button', { name: /^Open run / }).first()).toHaveAccessibleName('Open run run-done');
  await expect(row('run-done')).toContainText('implementing');

  await choose('run-approval', 'Force stop');
  await expect(row('run-approval')).toContainText('cancelled');

  await drawer.getByRole('button', { name: 'Select' }).click();
  await drawer.getByRole('button', { name: 'Clear failed' }).click();
  await expect(row('run-approval')).toHaveCount(0);
  await expect(runs.getByRole('button', { name: /^Open run / })).toHaveCount(2);

  await drawer.getByRole('button', { name: 'Close' }).first().click();
  await expect(drawer).toHaveCount(0);
  await expect(page.getByRole('button', { name: '2 runs in progress — open logs' })).toBeVisible();
});

test('the run at the change gate is reviewed on the full coding-run screen', async ({ page }) => {
  await page.goto('/?demo');
  await page.getByRole('button', { name: /runs? in progress — open logs/ }).click();
  const drawer = page.getByRole('dialog', { name: 'Run logs' });
  const row = drawer.getByRole('listitem').filter({ has: page.getByLabel('Open run run-approval') });
  await row.getByRole('button', { name: 'Run actions' }).click();
  await row.getByRole('menuitem', { name: 'Review & approve' }).click();
  await expect(page.getByRole('heading', { name: 'Coding run run-demo' })).toBeVisible();
  await expect(drawer).toHaveCount(0);
});

test('scrolling up the console offers the jump to the latest line', async ({ page }) => {
  await page.setViewportSize({ width: 1200, height: 400 });
  await page.goto('/?demo');
  await page.getByRole('button', { name: /runs? in progress — open logs/ }).click();
  const log = page.getByRole('dialog', { name: 'Run logs' }).getByRole('log');
  await expect(log).toContainText('writing ZDEMO_CLS');
  // Make the two demo lines overflow, then read from the top.
  await log.evaluate((el) => {
    (el as HTMLElement).style.maxHeight = '20px';
    el.scrollTop = 0;
    el.dispatchEvent(new Event('scroll'));
  });
  const jump = page.getByRole('button', { name: '↓ Jump to latest' });
  await expect(jump).toBeVisible();
  await jump.click();
  await expect(jump).toHaveCount(0);
  expect(await log.evaluate((el) => el.scrollHeight - el.scrollTop - el.clientHeight)).toBeLessThan(24);
});

test.describe('while runs are in flight', () => {
  const animationOf = (page: Page, selector: string) =>
    page
      .locator(selector)
      .first()
      .evaluate((el) => getComputedStyle(el).animationName);

  test('the indicator and the list dots breathe', async ({ page }) => {
    await page.goto('/?demo');
    const indicator = page.getByRole('button', { name: '2 runs in progress — open logs' });
    await expect(indicator.locator('.terminal-button-dot')).toBeVisible();
    expect(await animationOf(page, '.terminal-button')).not.toBe('none');
    await indicator.click();
    await expect(page.locator('.run-log-dot')).toHaveCount(2);
  });

  test('under reduced motion they show the dot alone', async ({ page }) => {
    await page.emulateMedia({ reducedMotion: 'reduce' });
    await page.goto('/?demo');
    const indicator = page.getByRole('button', { name: '2 runs in progress — open logs' });
    await expect(indicator.locator('.terminal-button-dot')).toBeVisible();
    expect(await animationOf(page, '.terminal-button')).toBe('none');
    await indicator.click();
    await expect(page.locator('.run-log-dot')).toHaveCount(2);
    expect(await animationOf(page, '.run-log-dot')).toBe('none');
  });
});
