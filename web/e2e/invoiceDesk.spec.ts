import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The invoice desk on the demo engine: a captured case walked to posted, a pending one rejected,
// and a refused step explained.

failOnPageErrors();

const cases = (page: Page) => page.getByRole('region', { name: 'Invoice cases' });
const detail = (page: Page) => page.getByRole('region', { name: 'Case detail' });
const filter = (page: Page, label: string) =>
  cases(page)
    .getByRole('group', { name: 'State filter' })
    .getByRole('button', { name: new RegExp(`^${label}`) });

async function openDesk(page: Page) {
  await page.goto('/?demo');
  const rail = page.getByRole('navigation', { name: 'Main' });
  await expect(rail).toBeVisible();
  await rail.getByRole('button', { name: 'Invoice Desk', exact: true }).click();
  await expect(cases(page).getByText('3 cases · captured → posted, audited')).toBeVisible();
}

async function step(page: Page, label: string, state: string) {
  await detail(page).getByRole('button', { name: label, exact: true }).click();
  await expect(detail(page).locator('.invoice-desk-chip')).toHaveText(state);
}

test('a captured invoice is extracted, confirmed, parked, matched, approved and posted', async ({ page }) => {
  await openDesk(page);
  await expect(filter(page, 'Open')).toHaveText('Open (1)');
  await cases(page)
    .getByRole('button', { name: /^TESTVENDOR 119\.00 EUR · INV-DEMO-1/ })
    .click();
  await expect(detail(page).getByText('case-demo1 · devsys · 119.00 EUR')).toBeVisible();

  await step(page, 'Extract', 'extracted');
  const code = detail(page).getByRole('textbox', { name: 'Company code' });
  await expect(code).toHaveValue('1000');
  await code.fill('');
  await expect(detail(page).getByRole('button', { name: 'Confirm & validate' })).toBeDisabled();
  await code.pressSequentially('de01');
  await expect(code).toHaveValue('DE01');
  await step(page, 'Confirm & validate', 'validated');
  await step(page, 'Park in SAP', 'parked');
  await expect(detail(page).getByText('case-demo1 · devsys · 119.00 EUR · parked 5100000099/2026')).toBeVisible();
  await expect(filter(page, 'Open')).toHaveText('Open (0)');
  await expect(filter(page, 'Parked')).toHaveText('Parked (2)');

  await step(page, 'Run 3-way match', 'pending_approval');
  await step(page, 'Approve L1 · ap-clerk', 'approved');
  await step(page, 'Post', 'posted');
  await expect(detail(page).getByText('· posted 5100000099')).toBeVisible();
  await expect(detail(page).getByText('L1 ap-clerk — approved (user:TESTUSER)')).toBeVisible();
  await expect(detail(page).getByRole('button')).toHaveCount(0);

  await filter(page, 'Closed').click();
  await expect(cases(page).getByRole('button', { name: /^TESTVENDOR 119\.00 EUR/ })).toContainText('posted');
});

test('a pending case is rejected at the desk, and a refused hold is explained', async ({ page }) => {
  await openDesk(page);
  await filter(page, 'Approval').click();
  await cases(page)
    .getByRole('button', { name: /^TESTSUPPLIER2/ })
    .click();
  await step(page, 'Reject case', 'rejected');
  await expect(detail(page).getByText('L1 ap-clerk — rejected (user:TESTUSER)')).toBeVisible();
  await expect(filter(page, 'Closed')).toHaveText('Closed (1)');

  await filter(page, 'Parked').click();
  await cases(page)
    .getByRole('button', { name: /^TESTVENDOR 6400\.00 EUR/ })
    .click();
  await expect(
    detail(page).getByRole('status').filter({ hasText: 'Demo: price variance beyond tolerance' }),
  ).toBeVisible();
  await detail(page).getByRole('button', { name: 'Hold' }).click();
  await expect(page.getByRole('alert')).toHaveText('invoice desk: action hold not allowed from exception');
  await expect(detail(page).locator('.invoice-desk-chip')).toHaveText('exception');
  await step(page, 'Mark resolved', 'pending_approval');
  await expect(page.getByRole('alert')).toHaveCount(0);
});
