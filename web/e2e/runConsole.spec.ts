import { expect, test, type Page } from '@playwright/test';
import { failOnPageErrors } from './support/pageErrors';

// The run-log drawer's console under load: it stays pinned to its last line through 10,000 lines,
// and a switch of the selected run never draws a row of the run before.

failOnPageErrors();

interface ConsolePage {
  __orviaConsoleDeliver(count: number, runId?: string): void;
  __orviaConsoleNextRun(): void;
}

const log = (page: Page) => page.getByRole('dialog', { name: 'Run logs' }).getByRole('log');
const deliver = (page: Page, count: number, runId?: string) =>
  page.evaluate(({ count, runId }) => (window as unknown as ConsolePage).__orviaConsoleDeliver(count, runId), {
    count,
    runId,
  });

/** The rows drawn and where the last one lies against the console's visible box. */
const lastRow = (page: Page) =>
  log(page).evaluate((box) => {
    const rows = box.querySelectorAll('.run-console-output, .run-console-row');
    const last = rows[rows.length - 1]?.getBoundingClientRect();
    const top = box.getBoundingClientRect().top + box.clientTop;
    return {
      rows: rows.length,
      text: rows[rows.length - 1]?.textContent ?? '',
      inside: last ? last.top >= top - 1 && last.bottom <= top + box.clientHeight + 1 : false,
      distance: box.scrollHeight - box.scrollTop - box.clientHeight,
    };
  });

test.beforeEach(async ({ page }) => {
  await page.goto('/console-test.html');
  await expect(log(page)).toContainText('Listening for run activity…');
});

test('10,000 lines in bursts: the last line stays in view, and "↓ Jump to latest" brings it back', async ({ page }) => {
  const BURST = 250;
  for (let rows = BURST; rows <= 10_000; rows += BURST) {
    await deliver(page, BURST);
    await expect.poll(() => lastRow(page), { message: `after ${rows} lines` }).toMatchObject({ rows, inside: true });
  }

  await log(page).hover();
  await page.mouse.wheel(0, -3000);
  const jump = page.getByRole('button', { name: '↓ Jump to latest' });
  await expect(jump).toBeVisible();
  // Away from the bottom the console stays where the user put it.
  await deliver(page, BURST);
  await expect.poll(() => lastRow(page)).toMatchObject({ rows: 10_000 + BURST, inside: false });
  await jump.click();
  await expect(jump).toHaveCount(0);
  await expect.poll(() => lastRow(page)).toMatchObject({ inside: true, distance: 0 });
  await deliver(page, BURST);
  await expect.poll(() => lastRow(page)).toMatchObject({ rows: 10_000 + 2 * BURST, inside: true });
});

test('a switch between two streaming runs draws only the new run’s rows', async ({ page }) => {
  for (let burst = 0; burst < 4; burst += 1) await deliver(page, 301, 'run-bench-1');
  await expect
    .poll(() => lastRow(page))
    .toMatchObject({ rows: 1204, text: '[stderr] compiling unit 1204 of run-bench-1' });
  // Frames of the old run queued for the next animation frame, the switch, then frames that its
  // closed stream still delivers, and the new run's.
  await page.evaluate(() => {
    const host = window as unknown as ConsolePage;
    host.__orviaConsoleDeliver(300, 'run-bench-1');
    host.__orviaConsoleNextRun();
    host.__orviaConsoleDeliver(300, 'run-bench-1');
    host.__orviaConsoleDeliver(251, 'run-bench-2');
  });
  await expect
    .poll(() => lastRow(page))
    .toMatchObject({ rows: 251, text: '[stdout] compiling unit 251 of run-bench-2' });
  await expect(log(page).getByText('of run-bench-1')).toHaveCount(0);
});

test('10,000 lines in one burst: the last ones are drawn first at the foot, the first is reached by scrolling up', async ({
  page,
}) => {
  // Counts the rows of the first change of the console that shows any.
  await log(page).evaluate((box) => {
    const observer = new MutationObserver(() => {
      const rows = box.querySelectorAll('.run-console-output, .run-console-row').length;
      if (rows === 0) return;
      observer.disconnect();
      box.dataset.firstRows = String(rows);
    });
    observer.observe(box, { subtree: true, childList: true });
  });
  await deliver(page, 10_000);
  await expect(log(page)).toHaveAttribute('data-first-rows', /\d+/);
  expect(Number(await log(page).getAttribute('data-first-rows'))).toBeLessThanOrEqual(400);
  await expect.poll(() => lastRow(page)).toMatchObject({ rows: 10_000, inside: true });
  expect((await lastRow(page)).distance).toBeLessThanOrEqual(1);
  const first = log(page).getByText('[stdout] compiling unit 1 of run-bench-1', { exact: true });
  await expect
    .poll(async () => {
      await log(page).evaluate((box) => box.scrollTo(0, 0));
      return first.isVisible();
    })
    .toBe(true);
  await expect(first).toBeInViewport();
});
