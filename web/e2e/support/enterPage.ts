// The frame as most browser tests begin with it: loaded and past the account choice, entered
// without an account.
import { type Page } from '@playwright/test';

/** Passes the account choice the frame shows at load, without an account. */
export function continueWithoutAccount(page: Page): Promise<void> {
  return page.getByRole('button', { name: 'Continue without account' }).click();
}

/** Loads the frame and continues without an account. */
export async function enterWithoutAccount(page: Page): Promise<void> {
  await page.goto('/');
  await continueWithoutAccount(page);
}
