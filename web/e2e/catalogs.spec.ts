import { expect, test, type Page } from '@playwright/test';
import { watchErrors } from './support/pageErrors';

// The skill and agent catalogs on the demo engine: search, filter, inspect, attach.

async function openView(page: Page, label: string) {
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: label }).click();
}

test('skills are searched, filtered, inspected and attached', async ({ page }) => {
  const errors = watchErrors(page);
  await openView(page, 'Skills');
  const search = page.getByRole('searchbox', { name: 'search skills' });
  await expect(search).toHaveAttribute('placeholder', 'search skills…');
  // In a dark theme too the field wears the theme's panel colour, not the browser's own search box.
  const colours = await search.evaluate((field) => {
    document.documentElement.dataset.theme = 'carbon';
    document.documentElement.dataset.themeMode = 'dark';
    const probe = document.createElement('div');
    probe.style.background = 'var(--panel)';
    document.body.append(probe);
    const panel = getComputedStyle(probe).backgroundColor;
    probe.remove();
    return { field: getComputedStyle(field).backgroundColor, panel };
  });
  expect(colours.field).toBe(colours.panel);
  const footer = page.locator('.catalog-foot');
  await expect(footer).toContainText('0 skills selected');
  await expect(footer.getByRole('button', { name: 'Clear all' })).toBeDisabled();
  await expect(footer.getByRole('button', { name: 'Open chat' })).toBeDisabled();

  // A starter's word finds its skill; a miss reads the text in straight quotes and Clear keeps the filter.
  await search.fill('never ran');
  await expect(page.getByRole('button', { name: 'SCMON Runtime Usage Analysis — view details' })).toBeVisible();
  await expect(page.locator('.catalog-count')).toHaveText(/^1 \/ \d+$/);
  const filter = page.getByRole('group', { name: 'filter skills by domain' });
  await filter.getByRole('button', { name: 'Development' }).click();
  await search.fill('zzz');
  await expect(page.getByText('No skills match "zzz".')).toBeVisible();
  await page.getByRole('button', { name: 'Clear', exact: true }).click();
  await expect(search).toHaveValue('');
  await expect(filter.getByRole('button', { name: 'Development' })).toHaveAttribute('aria-pressed', 'true');
  await filter.getByRole('button', { name: 'Development' }).click();
  await expect(filter.getByRole('button', { name: 'All' })).toHaveAttribute('aria-pressed', 'true');

  await page.getByRole('button', { name: 'ABAP Code Review — view details' }).click();
  const inspector = page.getByRole('dialog', { name: 'ABAP Code Review' });
  await expect(inspector.getByText('Available')).toBeVisible();
  await expect(inspector.getByText(/tool whitelist still applies/)).toBeVisible();
  const add = inspector.getByRole('button', { name: 'Add' });
  await add.click();
  await expect(inspector.getByRole('button', { name: 'Added' })).toHaveAttribute('aria-pressed', 'true');
  await inspector.getByRole('button', { name: 'close ABAP Code Review details' }).click();
  await expect(footer).toContainText('1 skill selected');
  await footer.getByRole('button', { name: 'Open chat' }).click();
  await expect(page.locator('.app-shell')).toHaveAttribute('data-view', 'chat');
  expect(errors).toEqual([]);
});

test('an agent is found by a skill it brings and activating it shows the chat', async ({ page }) => {
  const errors = watchErrors(page);
  await openView(page, 'Agents');
  const search = page.getByRole('searchbox', { name: 'search agents' });
  await search.fill('performance-analysis');
  await expect(page.getByRole('button', { name: /— view details$/ })).toHaveCount(1);
  await search.fill('nothing like it');
  await expect(page.getByText('No agents match “nothing like it”.')).toBeVisible();
  await page.getByRole('button', { name: 'clear search' }).click();

  await page.getByRole('button', { name: 'ABAP Quality Engineer — view details' }).click();
  const inspector = page.getByRole('dialog', { name: 'ABAP Quality Engineer' });
  await expect(inspector.getByText('performance-analysis')).toBeVisible();
  await inspector.getByRole('button', { name: 'Activate' }).click();
  await expect(page.locator('.app-shell')).toHaveAttribute('data-view', 'chat');
  expect(errors).toEqual([]);
});
