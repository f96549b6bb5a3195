import { expect, test } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The Build view over the demo's held build run: started, then walked through its four gates.

failOnPageErrors();

test('"Start Build" walks a run through the gates to completed, and the view keeps it', async ({ page }) => {
  await page.goto('/?demo');
  const rail = page.getByRole('navigation', { name: 'Main' });
  await rail.getByRole('button', { name: 'Build', exact: true }).click();
  await expect(page.getByRole('heading', { name: 'Build Mode' })).toBeVisible();
  await page.getByRole('button', { name: 'Start Build' }).click();

  const heading = page.getByRole('heading', { level: 1, name: /^Build run build-demo-/ });
  await expect(heading).toHaveText(/^Build run build-demo-[0-9a-z]{6}$/);
  const stepper = page.getByRole('list', { name: 'Pipeline stages' });
  await expect(stepper.locator('[aria-current="step"]')).toHaveText('4 Architecture & Clean Core review');

  await page.getByRole('button', { name: /^2\s*Specification/ }).click();
  await expect(
    page.getByText('As a clerk I must approve purchase orders over 10k so that spend is controlled.'),
  ).toBeVisible();
  await expect(page.getByText('stage-completed → spec')).toBeVisible();

  for (const [kind, next] of [
    ['spec', 'awaiting-plan-approval'],
    ['plan', 'awaiting-review-approval'],
    ['review', 'awaiting-final-approval'],
  ]) {
    const gate = page.getByRole('group', { name: `${kind} approval` });
    await gate.getByRole('button', { name: `Approve ${kind}` }).click();
    await expect(page.getByRole('definition').filter({ hasText: next })).toBeVisible();
  }
  await expect(page.getByRole('button', { name: 'Cancel run' })).toHaveCount(0);
  await page.getByRole('group', { name: 'final approval' }).getByRole('button', { name: 'Approve final' }).click();
  await expect(heading).toHaveText(/ completed$/);
  await expect(stepper.locator('[data-state="done"]')).toHaveCount(10);
  const runHeading = await heading.textContent();

  await page.getByRole('button', { name: 'Close', exact: true }).click();
  await rail.getByRole('button', { name: 'Build', exact: true }).click();
  await expect(heading).toHaveText(runHeading ?? '');
});

test('denying the first gate cancels the run', async ({ page }) => {
  await page.goto('/?demo');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Build', exact: true }).click();
  await page.getByRole('button', { name: 'Start Build' }).click();
  await page.getByRole('group', { name: 'spec approval' }).getByRole('button', { name: 'Deny & cancel' }).click();
  await expect(page.getByRole('heading', { level: 1, name: / cancelled$/ })).toBeVisible();
  await expect(page.getByRole('group', { name: /approval$/ })).toHaveCount(0);
});
