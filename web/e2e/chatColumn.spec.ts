import { expect, test, type Locator, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The chat column beside a side pane in a 1024 px window, and the rail's workspace switcher.

failOnPageErrors();

const modeButtons = (page: Page) => page.getByRole('group', { name: 'Mode' }).getByRole('button');

/** True when the element's box lies wholly inside the other's and nothing of its text is cut. */
async function whollyInside(inner: Locator, outer: Locator): Promise<boolean> {
  const [a, b] = [(await inner.boundingBox())!, (await outer.boundingBox())!];
  const uncut = await inner.evaluate((el) => el.scrollWidth <= el.clientWidth);
  return uncut && a.x >= b.x && a.x + a.width <= b.x + b.width + 0.5;
}

const sidePanes: [string, (page: Page) => Promise<void>][] = [
  [
    'the report preview',
    async (page) => {
      await page
        .getByRole('region', { name: 'Workspaces and chats' })
        .getByRole('button', { name: 'Fit-Gap — DEV vs QA', exact: true })
        .click();
      await expect(page.getByRole('complementary', { name: 'Report preview' })).toBeVisible();
    },
  ],
  [
    'the Build pane',
    async (page) => {
      await modeButtons(page).filter({ hasText: 'Build' }).click();
      await expect(page.getByRole('heading', { name: 'Build mode' })).toBeVisible();
    },
  ],
];

for (const [pane, open] of sidePanes) {
  test(`at 1024 px with ${pane} open the chat's mode tabs are whole and the notes column stays narrow`, async ({
    page,
  }) => {
    await page.setViewportSize({ width: 1024, height: 768 });
    await page.goto('/?demo');
    await open(page);
    const column = page.locator('.chat-main');
    for (const name of ['Chat', 'Build']) {
      await expect.poll(() => whollyInside(modeButtons(page).filter({ hasText: name }), column)).toBe(true);
    }
    const notes = page.getByRole('complementary', { name: 'Session notes' });
    await expect(notes.getByRole('button', { name: /^Session notes/ })).toHaveAttribute('aria-expanded', 'false');
    expect((await notes.boundingBox())!.width).toBeLessThanOrEqual(48);
    expect((await column.boundingBox())!.width).toBeGreaterThanOrEqual(300);
  });
}

for (const width of [1024, 1440, 1920]) {
  test(`at ${width} px the workspace switcher shows the whole workspace name`, async ({ page }) => {
    await page.setViewportSize({ width, height: 800 });
    await page.goto('/?demo');
    const switcher = page.getByRole('combobox', { name: 'Workspace' });
    await expect(switcher).toHaveValue(/.+/);
    // The name's own width in the switcher's font, and room for the drop-down arrow.
    const fits = await switcher.evaluate((select: HTMLSelectElement) => {
      const probe = document.createElement('span');
      probe.style.font = getComputedStyle(select).font;
      probe.style.position = 'absolute';
      probe.style.whiteSpace = 'pre';
      probe.textContent = select.selectedOptions[0]?.text ?? '';
      document.body.append(probe);
      const text = probe.getBoundingClientRect().width;
      probe.remove();
      return { text, name: probe.textContent, box: select.getBoundingClientRect().width };
    });
    expect(fits.name).toBe('Workspace');
    expect(fits.box).toBeGreaterThanOrEqual(fits.text + 20);
  });
}
