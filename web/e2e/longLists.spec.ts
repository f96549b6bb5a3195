import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// With a year of a user's data every list of a view comes a screenful first and the rest a
// batch every other frame: the first rows drawn are a screenful, the rest follow, and a row far down is
// reached by scrolling and by the keyboard, its text in the page all along.

failOnPageErrors();

async function openYear(page: Page) {
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto('/views-test.html?demo&data=year');
  await expect(page.getByRole('navigation', { name: 'Main' })).toBeVisible();
}

/** Counts the rows matching `row` in the first change of the page that shows any. */
function countFirstRows(row: string): void {
  const observer = new MutationObserver(() => {
    const count = document.querySelectorAll(row).length;
    if (count === 0) return;
    observer.disconnect();
    (window as unknown as { firstRows: number }).firstRows = count;
  });
  observer.observe(document.body, { subtree: true, childList: true });
}

const firstRows = (page: Page) => page.evaluate(() => (window as unknown as { firstRows?: number }).firstRows);

interface FirstDrawn {
  /** How many rows the first change that shows any drew. */
  count: number;
  /** Where its last row starts and ends, and where what shows the list ends (window or scrolling box). */
  lastTop: number;
  lastBottom: number;
  foot: number;
}

/**
 * Watches for the first change that shows rows matching `row` and keeps where its last row lies
 * once that frame is drawn (rows out of sight are placeholders until then).
 */
function watchFirstDrawn(row: string): void {
  const observer = new MutationObserver(() => {
    const rows = document.querySelectorAll(row);
    const last = rows[rows.length - 1];
    if (!last) return;
    observer.disconnect();
    requestAnimationFrame(() =>
      requestAnimationFrame(() => {
        let foot = window.innerHeight;
        for (let box = last.parentElement; box; box = box.parentElement) {
          const overflow = getComputedStyle(box).overflowY;
          if (overflow === 'auto' || overflow === 'scroll') foot = Math.min(foot, box.getBoundingClientRect().bottom);
        }
        const { top, bottom } = last.getBoundingClientRect();
        const drawn: FirstDrawn = { count: rows.length, lastTop: top, lastBottom: bottom, foot };
        (window as unknown as { firstDrawn: FirstDrawn }).firstDrawn = drawn;
      }),
    );
  });
  observer.observe(document.body, { subtree: true, childList: true });
}

const firstDrawn = (page: Page) =>
  page.evaluate(() => (window as unknown as { firstDrawn?: FirstDrawn }).firstDrawn ?? null);

// Each case: the view, the tab to open in it (or the top bar's run button), and its rows.
const OPENED: [string, string | null, string][] = [
  ['Mind', null, '.mind-session'],
  ['Mind', 'Library', '.doclib-row'],
  ['Mind', 'Docs', '.kb-rows li'],
  ['Dashboards', null, '.dashboards-row'],
  ['Invoice Desk', null, '.invoice-desk-rows li'],
  ['Flow', null, '.flow-list li'],
  ['run drawer', null, '.run-log-list li'],
];

for (const [view, tab, row] of OPENED) {
  test(`${tab ?? view}: the rows drawn first are those in view, filling it`, async ({ page }) => {
    await openYear(page);
    // The page stands still: the rail's chats are in.
    await expect(page.locator('.chat-row-title').first()).toBeVisible();
    const rail = page.getByRole('navigation', { name: 'Main' });
    if (tab) {
      await rail.getByRole('button', { name: view, exact: true }).click();
      await expect(page.getByRole('tab', { name: tab })).toBeVisible();
    }
    await page.evaluate(watchFirstDrawn, row);
    if (tab) await page.getByRole('tab', { name: tab }).click();
    else if (view === 'run drawer') await page.getByRole('button', { name: /runs? in progress — open logs/ }).click();
    else await rail.getByRole('button', { name: view, exact: true }).click();

    await expect.poll(() => firstDrawn(page)).not.toBeNull();
    const drawn = (await firstDrawn(page)) as FirstDrawn;
    // The last row drawn first starts in view and reaches the foot of what shows the list.
    expect(drawn.lastTop, JSON.stringify(drawn)).toBeLessThan(drawn.foot);
    expect(drawn.lastBottom).toBeGreaterThanOrEqual(drawn.foot - 1);
    expect(drawn.count).toBeGreaterThan(5);
  });
}

// Each case: the view, the tab to open in it, the rows, how many there are and the last one's text.
const CASES: [string, string | null, string, number, string][] = [
  ['Mind', 'Library', '.doclib-row', 500, 'handbook-499.md'],
  ['Mind', 'Docs', '.kb-rows li', 200, 'module-handbook-199.md'],
  ['Dashboards', null, '.dashboards-row', 200, 'Open items 199'],
  ['Invoice Desk', null, '.invoice-desk-rows li', 500, 'VENDOR 499'],
  ['Flow', null, '.flow-list li', 300, 'Failed jobs briefing 299'],
];

for (const [view, tab, row, total, last] of CASES) {
  test(`${tab ?? view}: a screenful first, then every row; the last is reached by scrolling`, async ({ page }) => {
    await openYear(page);
    const rail = page.getByRole('navigation', { name: 'Main' });
    if (tab) {
      await rail.getByRole('button', { name: view, exact: true }).click();
      await expect(page.getByRole('tab', { name: tab })).toBeVisible();
    }
    await page.evaluate(countFirstRows, row);
    if (tab) await page.getByRole('tab', { name: tab }).click();
    else await rail.getByRole('button', { name: view, exact: true }).click();

    await expect.poll(() => firstRows(page)).toBeGreaterThan(0);
    expect(await firstRows(page)).toBeLessThan(60);
    await expect(page.locator(row)).toHaveCount(total);
    // Out of sight its text is in the page already, for find in page and assistive technology.
    const lastRow = page.locator(row).last();
    await expect(lastRow).toContainText(last);
    // Rows laid out for the first time take their real height, so the user scrolls on until it is there.
    await expect
      .poll(async () => {
        await lastRow.scrollIntoViewIfNeeded();
        return lastRow.evaluate((el) => {
          const box = el.getBoundingClientRect();
          return box.top >= -1 && box.bottom <= window.innerHeight + 1;
        });
      })
      .toBe(true);
    await expect(lastRow).toBeVisible();
  });
}

test('the run drawer draws a screenful of a thousand runs first; the last is in reach', async ({ page }) => {
  await openYear(page);
  await page.evaluate(countFirstRows, '.run-log-list li');
  await page.getByRole('button', { name: /runs? in progress — open logs/ }).click();
  const drawer = page.getByRole('dialog', { name: 'Run logs' });
  await expect.poll(() => firstRows(page)).toBeGreaterThan(0);
  expect(await firstRows(page)).toBeLessThan(60);
  await expect(drawer.locator('.run-log-list li')).toHaveCount(1000);
  const lastRun = drawer.getByRole('button', { name: 'Open run run-00999-year' });
  await lastRun.scrollIntoViewIfNeeded();
  await lastRun.click();
  await expect(
    drawer.getByRole('link', { name: 'Open full view' }).or(drawer.getByText('Open full view')),
  ).toBeVisible();
});

test('Tab walks from the first flow to the three hundredth, which comes into view', async ({ page }) => {
  await openYear(page);
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Flow', exact: true }).click();
  const flows = page.locator('.flow-list li');
  await expect(flows).toHaveCount(300);
  await page.getByRole('button', { name: '+ New Flow' }).focus();
  for (let i = 0; i < 300; i += 1) await page.keyboard.press('Tab');
  const lastFlow = page.getByRole('button', { name: /^Failed jobs briefing 299\b/ });
  await expect(lastFlow).toBeFocused();
  await expect(lastFlow).toBeInViewport();
});
