// The New SAP Connection wizard as the browser tests go through it.
import { type Locator, type Page } from '@playwright/test';

export const sapWizard = (page: Page) => page.getByRole('dialog', { name: 'New SAP Connection' });

/**
 * Opens the wizard from the top bar, picks the landscape's system `sid` and types the logon (user
 * TESTUSER), short of Finish; gives the wizard.
 */
export async function typeLogonTo(page: Page, sid: string, password = 'secret'): Promise<Locator> {
  await page.getByRole('button', { name: 'Connect SAP' }).click();
  const wizard = sapWizard(page);
  await wizard.getByRole('row', { name: new RegExp(`^${sid} `) }).dblclick();
  await wizard.getByRole('button', { name: 'Next >' }).click();
  await wizard.getByLabel('User').fill('TESTUSER');
  await wizard.getByLabel('Password').fill(password);
  return wizard;
}
