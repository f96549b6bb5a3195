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
    // On a busy machine the page may drop a request while it is fetched here (its answer is then
    // disposed): nothing is left to hold or to answer.
    const fetched = await route
      .fetch()
      .then(async (response) => ({ response, body: await response.text() }))
      .catch(() => null);
    if (fetched === null) return;
    if (fetched.body.includes('ABAP Debugger')) await released;
    await route.fulfill(fetched).catch(() => {});
  });
  await warnOnceReady(page);
  release();
  await expectInStatusPopover(page);
});
