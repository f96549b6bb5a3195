import { expect, test } from '@playwright/test';

// With the debug tools on, the interface's console lines reach the engine's log ring and come
// back through its stream as the status popover's warnings.

test('a console warning reaches the status popover', async ({ page }) => {
  await page.goto('/?demo&debug');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await page.evaluate(() => console.warn('disk <b>almost</b> full', { free: 3 }));
  await page.getByRole('button', { name: 'Engine ready. Open diagnostics.' }).click();
  const warnings = page.locator('.status-warnings');
  await expect(warnings).toContainText('frontend disk <b>almost</b> full {"free":3}');
});
