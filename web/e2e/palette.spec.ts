import { type Page } from '@playwright/test';
import { watchErrors } from './support/pageErrors';
import { HEALTHY_ENGINE } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// The command palette on the demo engine, driven by the keyboard as a user would.

const palette = (page: Page) => page.getByRole('dialog', { name: 'Command palette' });
const rows = (page: Page) => palette(page).getByRole('option');
const search = (page: Page) => palette(page).getByRole('combobox', { name: 'Search commands' });
const shownView = (page: Page) => page.locator('.app-shell');

async function openDemo(page: Page) {
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
}

const TABLE = [
  'Go to Chat',
  'Go to Skills',
  'Go to Agents',
  'Go to Mind',
  'Go to Projects',
  'Go to Dashboards',
  'Go to Flow',
  'Go to Connectors',
  'Go to Coding Run',
  'Open Settings',
  'Go to Legal',
  'Report a problem',
  'Send feedback',
];

test('Ctrl+K opens the palette on the search field; filtering, keys and running', async ({ page }) => {
  const errors = watchErrors(page);
  await openDemo(page);
  await page.keyboard.press('Control+k');
  await expect(search(page)).toBeFocused();
  await expect(rows(page).locator('.command-menu-label')).toHaveText(TABLE);
  await expect(rows(page).first()).toHaveAttribute('aria-selected', 'true');

  await page.keyboard.type('kb');
  await expect(rows(page)).toHaveText(['Go to Mind']);
  await page.keyboard.type('g');
  await expect(palette(page).getByText('No matching commands')).toBeVisible();
  await page.keyboard.press('Enter');
  await expect(palette(page)).toBeVisible();

  await search(page).fill('CONFIG');
  await expect(rows(page)).toHaveText(['Open Settingsconfig']);

  // The ends of the list hold, and a narrowing query pulls the active row back.
  await search(page).fill('');
  await page.keyboard.press('ArrowUp');
  await expect(rows(page).first()).toHaveAttribute('aria-selected', 'true');
  for (let i = 0; i < 4; i++) await page.keyboard.press('ArrowDown');
  await expect(rows(page).nth(4)).toHaveAttribute('aria-selected', 'true');
  await page.keyboard.type('sk');
  await expect(rows(page)).toHaveCount(2);
  await expect(rows(page).nth(1)).toHaveAttribute('aria-selected', 'true');
  for (let i = 0; i < 3; i++) await page.keyboard.press('ArrowDown');
  await expect(rows(page).nth(1)).toHaveAttribute('aria-selected', 'true');

  await search(page).fill('legal');
  await page.keyboard.press('Enter');
  await expect(palette(page)).toHaveCount(0);
  await expect(shownView(page)).toHaveAttribute('data-view', 'legal');

  // Ctrl+K toggles, also from inside the field; Escape closes.
  await page.keyboard.press('Control+k');
  await expect(search(page)).toHaveValue('');
  await page.keyboard.press('Control+k');
  await expect(palette(page)).toHaveCount(0);
  await page.keyboard.press('Control+k');
  await page.keyboard.press('Escape');
  await expect(palette(page)).toHaveCount(0);

  await page.keyboard.press('Control+k');
  await search(page).fill('send feedback');
  await rows(page).first().click();
  await expect(page.getByRole('dialog', { name: /feedback/i })).toBeVisible();
  expect(errors).toEqual([]);
});

test('the recent views lead the list, the shown one left out', async ({ page }) => {
  await openDemo(page);
  const rail = page.getByRole('navigation', { name: 'Main' });
  for (const label of ['Skills', 'Mind', 'Flow']) {
    await rail.getByRole('button', { name: label, exact: true }).click();
    await expect(shownView(page)).toHaveAttribute('data-view', label.toLowerCase());
  }
  await page.keyboard.press('Control+k');
  await expect(rows(page).nth(0)).toHaveText('Go to Mindrecent');
  await expect(rows(page).nth(1)).toHaveText('Go to Skillsrecent');
  await expect(rows(page).nth(2)).toHaveText('Go to Chatrecent');
  await expect(rows(page)).toHaveCount(TABLE.length + 3);
  await page.keyboard.press('Enter');
  await expect(shownView(page)).toHaveAttribute('data-view', 'mind');
});

test('against an engine that turns flags off, only the allowed commands are listed', async ({ page, stubEngine }) => {
  const off = ['ui.view.mind', 'ui.view.flow', 'ui.feedback.reportProblem'];
  await stubEngine({
    ...HEALTHY_ENGINE,
    '/api/feature-flags': { body: { flags: Object.fromEntries(off.map((key) => [key, false])) } },
  });
  await page.goto('/');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await page.keyboard.press('Control+k');
  await expect(rows(page).locator('.command-menu-label')).toHaveText(
    TABLE.filter((label) => !['Go to Mind', 'Go to Flow', 'Report a problem'].includes(label)),
  );
});
