import { expect, test, type Locator, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// Neither the update banner nor the toasts cover the controls under them: the banner has its own
// row at the foot of the window, under a view's action bar, and the toast column steps left of an
// open drawer by the drawer's real width. Every click here is a real pointer click, so a covered
// control fails it.

failOnPageErrors();

const banner = (page: Page) => page.locator('.update-banner');
const saveBar = (page: Page) => page.locator('.settings-save-bar');

async function showView(page: Page, label: string) {
  const rail = page.getByRole('navigation', { name: 'Main' });
  if (await rail.isVisible()) {
    await rail.getByRole('button', { name: label, exact: true }).click();
    return;
  }
  await page.getByRole('button', { name: 'open navigation menu' }).click();
  await page
    .getByRole('dialog', { name: 'primary navigation' })
    .getByRole('button', { name: label, exact: true })
    .click();
}

/** Waits until the column has moved clear of the box (it slides there). */
async function expectApart(item: Locator, other: Locator, side: 'above' | 'left of') {
  await expect
    .poll(async () => {
      const a = (await item.boundingBox())!;
      const b = (await other.boundingBox())!;
      return side === 'above' ? b.y - (a.y + a.height) : b.x - (a.x + a.width);
    })
    .toBeGreaterThanOrEqual(0);
}

for (const viewport of [
  { width: 1400, height: 900 },
  { width: 800, height: 700 },
]) {
  test(`at ${viewport.width}×${viewport.height} the update banner leaves Save and Discard clickable`, async ({
    page,
  }) => {
    await page.setViewportSize(viewport);
    await page.goto('/?demo&update');
    await expect(banner(page)).toContainText('Update 0.0.0-demo available');
    await showView(page, 'Settings');
    const name = page.locator('.settings-panel:not([hidden])').getByLabel('Name', { exact: true });
    await expect(name).toHaveValue('Ollama (local)');
    await expectApart(saveBar(page), banner(page), 'above');

    await name.fill('Ollama (workstation)');
    await saveBar(page).getByRole('button', { name: 'Discard' }).click();
    await expect(name).toHaveValue('Ollama (local)');

    await banner(page).getByRole('button', { name: 'Update', exact: true }).click();
    await expect(banner(page)).toContainText('Update 0.0.0-demo ready');
    await name.fill('Ollama (workstation)');
    await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
    await expect(saveBar(page)).toContainText('All changes saved');
    await expectApart(saveBar(page), banner(page), 'above');
  });
}

test('the update banner lies below the composer, so Send stays clickable', async ({ page }) => {
  await page.setViewportSize({ width: 800, height: 700 });
  await page.goto('/?demo&update');
  await expect(banner(page)).toContainText('Update 0.0.0-demo available');
  const composer = page.locator('form.composer');
  await expectApart(composer, banner(page), 'above');
  await page.getByRole('textbox', { name: 'Message the assistant' }).fill('Hello');
  await composer.getByRole('button', { name: 'Send' }).click();
  await expect(page.getByRole('list', { name: 'Chat transcript' })).toContainText('Hello');
});

test('a toast raised while the run-log drawer is open lies outside the drawer', async ({ page }) => {
  await page.setViewportSize({ width: 1400, height: 900 });
  // With the debug tools on, the page's own console errors come back as error toasts.
  await page.goto('/?demo&debug');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await page.getByRole('button', { name: 'close console' }).click();
  await page.getByRole('button', { name: /runs? in progress — open logs/ }).click();
  const drawer = page.getByRole('dialog', { name: 'Run logs' });
  await expect(drawer.getByRole('heading', { name: 'Run logs' })).toBeVisible();

  await page.evaluate(() => console.error('tool server lost its SAP session'));
  const toast = page.getByRole('region', { name: 'Notifications' }).locator('.toast');
  await expect(toast).toContainText('tool server lost its SAP session');
  await expectApart(toast, drawer, 'left of');
  await toast.getByRole('button', { name: 'Dismiss notification' }).click();
  await expect(toast).toHaveCount(0);
});
