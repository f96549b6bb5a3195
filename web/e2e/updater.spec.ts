import { expect, test, type Page } from '@playwright/test';

// The self-updater in the built bundle: the demo transport behind `?demo&update`, and the no-op one
// of a plain browser.

const banner = (page: Page) => page.locator('.update-banner');
const rail = (page: Page) => page.getByRole('navigation', { name: 'Main' });

async function openUpdates(page: Page) {
  await rail(page).getByRole('button', { name: 'Settings', exact: true }).click();
  await page
    .getByRole('navigation', { name: 'Settings sections' })
    .getByRole('button', { name: /^Updates/ })
    .click();
  return page.getByRole('group', { name: 'Updates' });
}

test('with ?demo&update the banner, rail and card go from available to ready', async ({ page }) => {
  await page.goto('/?demo&update');
  await expect(banner(page)).toContainText('Update 0.0.0-demo available');
  await expect(page.getByRole('button', { name: 'Update available 0.0.0-demo' })).toBeVisible();

  const card = await openUpdates(page);
  await expect(card).toContainText('Update 0.0.0-demo available');
  await card.getByRole('button', { name: 'Update to 0.0.0-demo' }).click();

  await expect(banner(page)).toContainText('Update 0.0.0-demo ready');
  await expect(card.getByRole('button', { name: 'Restart to finish' })).toBeVisible();
  await expect(banner(page).getByRole('button', { name: 'Restart' })).toBeVisible();
});

test('the available banner stays dismissed for its version', async ({ page }) => {
  await page.goto('/?demo&update');
  const status = page.getByRole('status').filter({ hasText: 'Update 0.0.0-demo available' });
  await expect(status).toBeVisible();
  await status.getByRole('button', { name: 'dismiss update notification' }).click();
  await expect(banner(page)).toHaveCount(0);
  await page.getByRole('button', { name: 'Update available 0.0.0-demo' }).click();
  await expect(page.getByRole('button', { name: 'Update available 0.0.0-demo' })).toBeVisible();
  await expect(banner(page)).toHaveCount(0);
});

test('the demo token is saved, replaced and cleared in the card', async ({ page }) => {
  await page.goto('/?demo&update');
  const card = await openUpdates(page);
  const token = card.getByLabel('GitHub release token (private repo only)');
  await expect(card.getByRole('button', { name: 'Save' })).toBeDisabled();
  await token.fill('  ghp_demo  ');
  await card.getByRole('button', { name: 'Save' }).click();
  await expect(card).toContainText('Token saved.');
  await expect(token).toHaveValue('');
  await expect(token).toHaveAttribute('placeholder', '•••••••• token saved — paste a new one to replace');
  await token.fill('ghp_other');
  await card.getByRole('button', { name: 'Replace' }).click();
  await expect(card).toContainText('Token replaced.');
  await card.getByRole('button', { name: 'Clear' }).click();
  await expect(card).not.toContainText('Token replaced.');
  await expect(card.getByRole('button', { name: 'Save' })).toBeVisible();

  await card.getByRole('checkbox', { name: 'Check for updates automatically on startup' }).uncheck();
  await expect(token).toHaveCount(0);
});

test('a plain ?demo never finds an update; the hand check says up to date', async ({ page }) => {
  await page.goto('/?demo');
  const card = await openUpdates(page);
  await expect(card).toContainText('Automatic checks are on.');
  await card.getByRole('button', { name: 'Check for updates' }).click();
  await expect(card).toContainText('orvia is up to date.');
  await expect(banner(page)).toHaveCount(0);
  await expect(rail(page)).toContainText('v dev');
});

test('in a dark theme the banner wears the theme colours, not a white card', async ({ page }) => {
  await page.goto('/?demo&update');
  await expect(banner(page)).toContainText('Update 0.0.0-demo available');
  const colours = await banner(page).evaluate((surface) => {
    document.documentElement.dataset.theme = 'carbon';
    document.documentElement.dataset.themeMode = 'dark';
    const probe = document.createElement('div');
    probe.style.background = 'var(--panel)';
    probe.style.color = 'var(--ink)';
    document.body.append(probe);
    const theme = getComputedStyle(probe);
    const expected = { background: theme.backgroundColor, color: theme.color };
    probe.remove();
    const shown = getComputedStyle(surface);
    return { expected, shown: { background: shown.backgroundColor, color: shown.color } };
  });
  expect(colours.shown).toEqual(colours.expected);
});
