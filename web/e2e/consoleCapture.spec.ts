import { expect, test, type Page } from '@playwright/test';

// With the debug tools on, the interface's console lines reach the engine's log ring and come
// back through its stream as the status popover's warnings.

async function warnOnceReady(page: Page) {
  await page.goto('/?demo&debug');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await page.evaluate(() => console.warn('disk <b>almost</b> full', { free: 3 }));
}

async function expectInStatusPopover(page: Page) {
  await page.getByRole('button', { name: 'Engine ready. Open diagnostics.' }).click();
  const warnings = page.locator('.status-warnings');
  await expect(warnings).toContainText('frontend disk <b>almost</b> full {"free":3}');
}

test('a console warning reaches the status popover', async ({ page }) => {
  await warnOnceReady(page);
  await expectInStatusPopover(page);
});

test('a console warning written before the later views have come is captured', async ({ page }) => {
  // The code of the views the first screen does not show is held until the warning is written.
  let release = () => {};
  const released = new Promise<void>((resolve) => (release = resolve));
  await page.route(/\.js$/, async (route) => {
    const response = await route.fetch();
    const body = await response.text();
    if (body.includes('ABAP Debugger')) await released;
    await route.fulfill({ response, body });
  });
  await warnOnceReady(page);
  release();
  await expectInStatusPopover(page);
});
