import { expect, test } from '@playwright/test';

test('the built page renders without script errors', async ({ page }) => {
  const errors: string[] = [];
  page.on('pageerror', (err) => errors.push(err.message));
  await page.goto('/');
  await expect(page.locator('#root')).not.toBeEmpty();
  await expect(page.locator('#orvia-boot-fallback')).toHaveCount(0);
  expect(errors).toEqual([]);
});
