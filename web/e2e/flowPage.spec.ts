import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The flow page on the demo engine: published flows run into their history, drafts are edited
// and published.

failOnPageErrors({ consoleErrors: true });

test.beforeEach(async ({ page }) => {
  await page.goto('/?demo');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Flow', exact: true }).click();
});

const briefing = (page: Page) => page.getByRole('button', { name: /^Failed Jobs Briefing/ });

test('Run now runs the briefing into its history with its result', async ({ page }) => {
  await expect(briefing(page)).toContainText('flow-failed-jobs · v1');
  await briefing(page).click();
  await expect(briefing(page)).toHaveAttribute('aria-pressed', 'true');
  await expect(page.getByRole('heading', { name: 'Failed Jobs Briefing' })).toBeVisible();
  await expect(page.getByText('Status: paused · cron 0 9 * * *')).toBeVisible();
  await expect(page.getByText('No runs yet.')).toBeVisible();

  await page.getByRole('button', { name: 'Run now' }).click();
  const result = page.getByRole('region', { name: 'Run result' });
  await expect(result.getByText('delivered', { exact: true })).toHaveAttribute('data-status', 'delivered');
  await expect(result).toContainText('Demo run complete. The flow executed successfully (demo mode).');
  await expect(result).toContainText('No report — this run produced no HTML artifact');
  await expect(result.getByRole('button', { name: 'Open in chat' })).toBeVisible();

  const history = page.getByRole('table', { name: 'Run history' });
  await expect(history.getByRole('row')).toHaveCount(2);
  await expect(history.getByRole('cell').first()).toHaveText(/^run-[0-9a-f]{8}$/);
  await expect(history.getByRole('columnheader', { name: 'Suppressed' })).toHaveCount(0);
  await page.getByRole('button', { name: 'Run now' }).click();
  await expect(history.getByRole('row')).toHaveCount(3);

  await page.getByRole('button', { name: 'Enable' }).click();
  await expect(page.getByRole('button', { name: 'Pause' })).toHaveAttribute('aria-pressed', 'true');
  await expect(page.getByText('Status: enabled · cron 0 9 * * *')).toBeVisible();
});

test('Edit opens the published flow on the canvas with the catalog in the node details', async ({ page }) => {
  await briefing(page).click();
  await page.getByRole('button', { name: 'Edit', exact: true }).click();
  await expect(page.getByRole('button', { name: 'Publish v1' })).toBeEnabled();
  await expect(page.getByText(/^flow-failed-jobs · v1 · paused$/)).toBeVisible();
  await expect(briefing(page)).toHaveAttribute('aria-pressed', 'false');

  await page.locator('.react-flow__node[data-id="a"]').dblclick();
  const details = page.getByRole('dialog', { name: 'AI a details' });
  await expect(details.getByRole('textbox', { name: 'Prompt objective' })).toHaveValue(
    'Summarise cancelled/aborted jobs since the last run.',
  );
  const skills = details.getByRole('group', { name: 'Skills' });
  await expect(skills.getByRole('checkbox', { name: 'ABAP — Clean Core Readiness' })).toBeVisible();
  await details.getByRole('button', { name: 'Close a details' }).click();

  await page.getByRole('tab', { name: 'Settings' }).click();
  await expect(page.getByRole('heading', { name: 'Settings' })).toBeVisible();
  await page.getByRole('tab', { name: 'Runs' }).click();
  await expect(page.getByRole('heading', { name: 'Runs' })).toBeVisible();
  await expect(page.getByText('No runs yet.')).toBeVisible();

  await page.getByRole('button', { name: 'Run', exact: true }).click();
  await expect(page.getByRole('region', { name: 'Run result' })).toContainText('Demo run complete.');
  await expect(page.getByText('No runs yet.')).toBeVisible();
});

test('a new flow publishes into the list and becomes the selection', async ({ page }) => {
  await page.getByRole('button', { name: '+ New Flow' }).click();
  await expect(page.getByRole('heading', { name: 'New Flow' })).toBeVisible();
  const meta = await page.getByText(/^flow-[0-9a-f]{6} · v1 · paused$/).textContent();
  const id = meta!.split(' ')[0];

  await page.getByRole('button', { name: 'Publish v1' }).click();
  const listed = page.getByRole('button', { name: new RegExp(`^New Flow\\s*${id} · v1$`) });
  await expect(listed).toHaveAttribute('aria-pressed', 'true');
  await expect(page.getByRole('heading', { name: 'New Flow' })).toBeVisible();
  await expect(page.getByRole('button', { name: 'Run now' })).toBeVisible();
  await expect(page.getByText('No runs yet.')).toBeVisible();
});
