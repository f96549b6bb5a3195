import { expect, test } from '@playwright/test';

// The demo's coding-run deep link: the run waits at its plan gate with its journal, diff and tests.

test('the deep-linked run is approved at its plan gate and completes', async ({ page }) => {
  const errors: string[] = [];
  page.on('pageerror', (err) => errors.push(err.message));
  await page.goto('/?demo&coding-run');

  await expect(page.getByRole('heading', { name: 'Coding run run-demo' })).toBeVisible();
  const log = page.getByRole('log', { name: 'Run activity' });
  await expect(log.locator('.coding-run-row')).toHaveCount(6);
  await expect(log.locator('.coding-run-row').nth(1)).toHaveText('09:00:05 · phase start-run → preflight');
  await expect(page.getByText('Phase 4 of 12')).toBeVisible();
  await expect(page.getByRole('list', { name: 'Phase timeline' }).locator('[aria-current="step"]')).toHaveText(
    'awaiting-plan-approval',
  );
  await expect(page.getByLabel('7 after the current phase')).toHaveAttribute(
    'title',
    '7 phases after the current phase',
  );

  const gate = page.getByRole('group', { name: 'plan approval' });
  await expect(gate).toContainText('PROG ZR_DEMO_REPORT ($ZDEMO)');
  await gate.getByRole('button', { name: 'Show diff' }).click();
  await expect(gate.locator('pre')).toContainText("+WRITE 'after'.");
  await expect(gate.getByRole('button', { name: 'Diff', exact: true })).toBeVisible();
  await gate.getByRole('button', { name: 'Show test results' }).click();
  await expect(gate.getByRole('button', { name: 'Test results' })).toBeDisabled();
  await expect(gate).toContainText('✓ ZCL_DEMO_TEST → compute');
  await expect(page.getByRole('button', { name: 'Pause' })).toHaveCount(0);

  await gate.getByRole('button', { name: 'Approve plan' }).click();
  await expect(page.getByRole('heading', { name: 'Coding run run-demo completed' })).toBeVisible();
  await expect(gate).toHaveCount(0);
  await expect(page.getByText('Phase 12 of 12')).toBeVisible();
  await expect(log.locator('.coding-run-row')).toHaveCount(6);

  await page.getByRole('button', { name: 'Close', exact: true }).click();
  await expect(page.getByRole('heading', { name: /^Coding run/ })).toHaveCount(0);
  expect(errors).toEqual([]);
});

test('cancelling the run at its gate ends it', async ({ page }) => {
  await page.goto('/?demo&coding-run');
  const gate = page.getByRole('group', { name: 'plan approval' });
  await gate.getByRole('button', { name: 'Cancel run' }).click();
  await expect(page.getByRole('heading', { name: 'Coding run run-demo cancelled' })).toBeVisible();
  await expect(page.getByText('cancelled', { exact: true }).first()).toBeVisible();
  await expect(gate).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Pause' })).toHaveCount(0);
});

test('the coding-run view without a run shows its empty state with the way to the run list', async ({ page }) => {
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await page.keyboard.press('Control+k');
  await page
    .getByRole('dialog', { name: 'Command palette' })
    .getByRole('option', { name: /Go to Coding Run/ })
    .click();
  const main = page.getByRole('main');
  await expect(main.getByRole('heading', { name: 'No coding run selected' })).toBeVisible();
  await main.getByRole('button', { name: 'Open run logs' }).click();
  const drawer = page.getByRole('dialog', { name: 'Run logs' });
  await expect(
    drawer.getByRole('navigation', { name: 'Runs' }).getByRole('button', { name: /^Open run / }),
  ).toHaveCount(3);
});
