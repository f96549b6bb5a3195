import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The overlay kit in the built bundle, driven by the keyboard alone.

async function tabTo(page: Page, name: string) {
  const target = page.getByRole('button', { name, exact: true });
  for (let i = 0; i < 20; i++) {
    if (await target.evaluate((el) => el === document.activeElement)) return;
    await page.keyboard.press('Tab');
  }
  throw new Error(`Tab never reached ${name}`);
}

failOnPageErrors();

test.beforeEach(async ({ page }) => {
  await page.goto('/kit-test.html');
  await expect(page.getByRole('button', { name: 'Open dialog' })).toBeVisible();
});

test('a dialog takes the focus, keeps Tab inside, closes on Escape and gives the focus back', async ({ page }) => {
  await tabTo(page, 'Open dialog');
  await page.keyboard.press('Enter');
  const dialog = page.getByRole('dialog', { name: 'Rename workspace' });
  await expect(dialog).toBeVisible();
  await expect(page.getByRole('textbox', { name: 'Workspace name' })).toBeFocused();
  await expect(page.locator('#root')).toHaveAttribute('aria-hidden', 'true');

  for (let i = 0; i < 7; i++) {
    await page.keyboard.press(i % 2 ? 'Shift+Tab' : 'Tab');
    await page.keyboard.press('Tab');
    expect(await dialog.evaluate((el) => el.contains(document.activeElement))).toBe(true);
  }

  await page.keyboard.press('Escape');
  await expect(dialog).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Open dialog' })).toBeFocused();
  await expect(page.locator('#root')).not.toHaveAttribute('aria-hidden');
});

test('a drawer with a confirmation on top: Cancel first, one Escape per overlay, toasts step aside', async ({
  page,
}) => {
  await tabTo(page, 'Open drawer');
  await page.keyboard.press('Enter');
  const drawer = page.getByRole('dialog', { name: 'Run log' });
  await expect(drawer).toBeVisible();
  await expect(page.getByRole('button', { name: 'Close' })).toBeFocused();
  const viewport = page.viewportSize()!;
  const drawerBox = (await drawer.boundingBox())!;
  expect(Math.round(drawerBox.x + drawerBox.width)).toBe(viewport.width);

  await page.keyboard.press('Tab');
  await page.keyboard.press('Enter');
  const toast = page.getByRole('region', { name: 'Notifications' }).getByText('Log copied');
  await expect(toast).toBeVisible();
  // The column slides aside while the drawer opens; wait for it to arrive.
  await expect
    .poll(async () => {
      const toastBox = (await toast.boundingBox())!;
      return toastBox.x + toastBox.width;
    })
    .toBeLessThanOrEqual(drawerBox.x);

  await page.keyboard.press('Tab');
  await expect(page.getByRole('button', { name: 'Delete run' })).toBeFocused();
  await page.keyboard.press('Enter');
  const confirm = page.getByRole('dialog', { name: 'Delete this run?' });
  await expect(confirm).toBeVisible();
  await expect(confirm.getByRole('button', { name: 'Cancel' })).toBeFocused();

  // A stray Enter cancels.
  await page.keyboard.press('Enter');
  await expect(confirm).toHaveCount(0);
  await expect(page.getByText('Run deleted')).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Delete run' })).toBeFocused();

  await page.keyboard.press('Enter');
  await expect(confirm).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(confirm).toHaveCount(0);
  await expect(drawer).toBeVisible();

  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab');
  await expect(confirm.getByRole('button', { name: 'Delete' })).toBeFocused();
  await page.keyboard.press('Enter');
  await expect(page.getByText('Run deleted')).toBeVisible();

  await page.keyboard.press('Escape');
  await expect(drawer).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Open drawer' })).toBeFocused();
});

test('a popover at the bottom of the page flips up, stays in the viewport and returns the focus', async ({ page }) => {
  const trigger = page.getByRole('button', { name: /^Model:/ });
  await tabTo(page, 'Model: small');
  await page.keyboard.press('Enter');
  const menu = page.getByRole('menu', { name: 'Models' });
  await expect(menu).toBeVisible();
  await expect(menu).toHaveAttribute('data-placement', 'up');
  await expect(menu).toHaveAttribute('data-align', 'start');
  const menuBox = (await menu.boundingBox())!;
  const triggerBox = (await trigger.boundingBox())!;
  expect(menuBox.y + menuBox.height).toBeLessThanOrEqual(triggerBox.y);
  expect(menuBox.y).toBeGreaterThanOrEqual(0);
  await expect(page.getByRole('menuitem', { name: 'small' })).toBeFocused();

  await page.keyboard.press('Escape');
  await expect(menu).toHaveCount(0);
  await expect(trigger).toBeFocused();

  await page.keyboard.press('Enter');
  await page.keyboard.press('Tab');
  await page.keyboard.press('Tab');
  await expect(page.getByRole('menuitem', { name: 'large' })).toBeFocused();
  await page.keyboard.press('Tab');
  await expect(page.getByRole('menuitem', { name: 'small' })).toBeFocused();
  await page.keyboard.press('Shift+Tab');
  await page.keyboard.press('Enter');
  await expect(menu).toHaveCount(0);
  await expect(page.getByRole('button', { name: 'Model: large' })).toBeFocused();
});

test('the loading shimmer stops when the user prefers reduced motion', async ({ page }) => {
  const line = page.getByRole('status').filter({ hasText: 'Loading runs…' }).locator('.skeleton-line').first();
  const animation = () => line.evaluate((el) => getComputedStyle(el).animationName);
  expect(await animation()).toBe('orvia-shimmer');
  await page.emulateMedia({ reducedMotion: 'reduce' });
  expect(await animation()).toBe('none');
});

test('Escape closes the topmost overlay even while the focus is in one beneath it', async ({ page }) => {
  await page.getByRole('button', { name: 'Open drawer' }).click();
  const drawer = page.getByRole('dialog', { name: 'Run log' });
  await drawer.getByRole('button', { name: 'Delete run' }).click();
  const confirm = page.getByRole('dialog', { name: 'Delete this run?' });
  await expect(confirm.getByRole('button', { name: 'Cancel' })).toBeFocused();

  // Focus put into the drawer by a script; the drawer is hidden from assistive technology meanwhile.
  const beneath = page.locator('[data-overlay-kind="drawer"] button[aria-label="Close"]');
  await beneath.focus();
  await expect(beneath).toBeFocused();
  await page.keyboard.press('Escape');
  await expect(confirm).toHaveCount(0);
  await expect(drawer).toBeVisible();
  await page.keyboard.press('Escape');
  await expect(drawer).toHaveCount(0);
});
