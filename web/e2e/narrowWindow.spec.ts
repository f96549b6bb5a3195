import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// At 800×700 the rail is hidden: the compact menu carries the chat list, and no view runs off
// the window sideways.

failOnPageErrors();
test.use({ viewport: { width: 800, height: 700 } });

const menu = (page: Page) => page.getByRole('dialog', { name: 'primary navigation' });
const openMenu = (page: Page) => page.getByRole('button', { name: 'open navigation menu' }).click();
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });

test('the compact menu switches chats and starts a new one', async ({ page }) => {
  await page.goto('/?demo');
  await expect(page.getByRole('navigation', { name: 'Main' })).toBeHidden();

  await openMenu(page);
  const chats = menu(page).getByRole('region', { name: 'Workspaces and chats' });
  await chats.getByRole('button', { name: /^Fit-Gap/ }).click();
  await expect(menu(page)).toHaveCount(0);
  await expect(transcript(page)).toContainText('Run a fit-gap analysis between DEV and QA');

  // The new chat is one more in the group of today's chats.
  await openMenu(page);
  const today = chats.getByRole('button', { name: /^Today/ });
  const before = (await today.count()) ? Number(/\d+$/.exec((await today.textContent()) ?? '')?.[0]) : 0;
  await menu(page).getByRole('button', { name: '+ New chat' }).click();
  await expect(menu(page)).toHaveCount(0);
  await expect(page.getByRole('heading', { name: 'Connect a system to start exploring SAP.' })).toBeVisible();
  await openMenu(page);
  await expect(today).toContainText(`· ${before + 1}`);
});

for (const width of [821, 800]) {
  test(`at ${width} px the report preview keeps its close button in view`, async ({ page }) => {
    await page.setViewportSize({ width: 1400, height: 900 });
    await page.goto('/?demo');
    await page
      .getByRole('region', { name: 'Workspaces and chats' })
      .getByRole('button', { name: /^Fit-Gap/ })
      .click();
    const preview = page.locator('.chat-side-preview .html-preview');
    const close = preview.getByRole('button', { name: 'Close preview' });
    await expect(close).toBeVisible();
    await page.setViewportSize({ width, height: 700 });
    await expect
      .poll(async () => {
        const panel = (await preview.boundingBox())!;
        const button = (await close.boundingBox())!;
        return button.x >= panel.x && button.x + button.width <= Math.min(panel.x + panel.width, width);
      })
      .toBe(true);
    await close.click();
    await expect(preview).toHaveCount(0);
  });
}

/** The document and the main area are no wider than the window, once the view has laid out. */
async function expectNoSidewaysScroll(page: Page, view: string) {
  await expect
    .poll(
      () =>
        page.evaluate(() => {
          const doc = document.documentElement;
          const main = document.querySelector('main')!;
          return { doc: doc.scrollWidth - doc.clientWidth, main: main.scrollWidth - main.clientWidth };
        }),
      { message: view },
    )
    .toEqual({ doc: 0, main: 0 });
}

test('no view scrolls sideways at 800 px', async ({ page }) => {
  // The widest chat there is, its report preview open, chosen on a wide window and then narrowed.
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/?demo&debug');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
  await page.getByRole('button', { name: 'close console' }).click();
  const shell = page.locator('.app-shell');
  await page
    .getByRole('region', { name: 'Workspaces and chats' })
    .getByRole('button', { name: /^Fit-Gap/ })
    .click();
  const closePreview = page.locator('.chat-side-preview').getByRole('button', { name: 'Close preview' });
  await expect(closePreview).toBeVisible();
  await page.setViewportSize({ width: 800, height: 700 });
  await expect(page.getByRole('button', { name: 'open navigation menu' })).toBeVisible();
  await expectNoSidewaysScroll(page, 'chat');
  const close = (await closePreview.boundingBox())!;
  expect(close.x + close.width).toBeLessThanOrEqual(800);

  // Every view of the menu, which lists the registry's views.
  await openMenu(page);
  const labels = await menu(page)
    .locator('.nav-item')
    .evaluateAll((items) => items.map((item) => item.getAttribute('title') ?? ''));
  expect(labels.length).toBeGreaterThanOrEqual(14);
  await page.keyboard.press('Escape');
  for (const label of labels) {
    await openMenu(page);
    await menu(page).getByRole('button', { name: label, exact: true }).click();
    await expect(menu(page)).toHaveCount(0);
    await expect(page.getByRole('main').getByRole('heading').first()).toBeVisible();
    await expectNoSidewaysScroll(page, label);
  }

  // The coding-run view, reached only from elsewhere.
  await page.keyboard.press('Control+k');
  await page
    .getByRole('dialog', { name: 'Command palette' })
    .getByRole('option', { name: /Go to Coding Run/ })
    .click();
  await expect(shell).toHaveAttribute('data-view', 'coding-run');
  await expectNoSidewaysScroll(page, 'coding-run');
});
