import { expect, test, type Page } from '@playwright/test';
import { finishReply, stopClock } from './support/clock';
import { failOnPageErrors } from './support/pageErrors';

// A switch to a 500-turn chat over the demo engine: the newest turns show at the bottom at once,
// the earlier ones arrive above them in later frames without moving what the user sees, and the
// transcript follows its bottom as before. The clock is stopped once the page is up, so the
// earlier turns arrive only when the test moves it on.

failOnPageErrors();

const LONG = 500;
const panel = (page: Page) => page.getByRole('region', { name: 'Workspaces and chats' });
const transcript = (page: Page) => page.getByRole('list', { name: 'Chat transcript' });
const turns = (page: Page) => transcript(page).locator(':scope > li');
const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });

async function openShortChat(page: Page) {
  await page.clock.install();
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.goto(`/conversation-test.html?demo&turns=2,${LONG}`);
  await expect(turns(page)).toHaveCount(2);
  await stopClock(page);
}

const switchTo = (page: Page, title: string) => panel(page).getByRole('button', { name: title, exact: true }).click();

/**
 * Polls the turns drawn, running the stopped clock a few frames on before each count (a batch a
 * poll: the page draws the next once it has drawn the last, so the polls follow each other closely).
 */
const drawnTurns = (page: Page) =>
  expect.poll(
    async () => {
      await page.clock.runFor(50);
      return turns(page).count();
    },
    { intervals: [50] },
  );

/** Runs the stopped clock until every turn of the long chat is drawn. */
async function drawAll(page: Page, count = LONG) {
  await drawnTurns(page).toBe(count);
}

/** The scroll box of the transcript: its distance from its bottom, and where `turn` (by index)
 * stands in it. */
const where = (page: Page, turn = -1) =>
  transcript(page).evaluate((list, index) => {
    const box = list.parentElement as HTMLElement;
    const items = list.querySelectorAll(':scope > li');
    const item = items[index < 0 ? items.length + index : index];
    return {
      distance: box.scrollHeight - box.scrollTop - box.clientHeight,
      top: item.getBoundingClientRect().top - box.getBoundingClientRect().top,
    };
  }, turn);

test('the newest turns show at the bottom first; the rest arrive above while the bottom stays followed', async ({
  page,
}) => {
  await openShortChat(page);
  await switchTo(page, `${LONG} turns`);
  await expect(transcript(page).getByText(`Question ${LONG / 2 - 1}: show company code 1000`)).toBeInViewport();
  const first = await turns(page).count();
  expect(first).toBeLessThan(LONG);
  expect((await where(page)).distance).toBeLessThanOrEqual(2);
  // A text the user selected in the newest turn stays selected while the earlier turns come in.
  const question = transcript(page).getByText(`Question ${LONG / 2 - 1}: show company code 1000`);
  await question.selectText();
  const selected = () => page.evaluate(() => String(window.getSelection()));
  const chosen = await selected();
  expect(chosen).toContain(`Question ${LONG / 2 - 1}`);

  await drawAll(page);
  expect((await where(page)).distance).toBeLessThanOrEqual(2);
  await expect(turns(page).last()).toBeInViewport();
  expect(await selected()).toBe(chosen);
  await page.evaluate(() => window.getSelection()?.removeAllRanges());

  // Find in page (Chromium's `find`, which searches as the browser's find bar does) reaches the first turn now.
  const found = await page.evaluate(() =>
    (window as unknown as { find(text: string): boolean }).find('Question 0: show company code 1000'),
  );
  expect(found).toBe(true);
  await expect(turns(page).first()).toContainText('Question 0: show company code 1000');

  // The earliest turns are there when the user scrolls to them.
  await transcript(page).evaluate((list) => (list.parentElement as HTMLElement).scrollTo(0, 0));
  await expect(turns(page).first()).toBeInViewport();
});

/**
 * How many elements each style recalculation of the page restyled while `act` ran, in Chromium's
 * trace, after the page marked `from` (`console.timeStamp`).
 */
async function restyledAfter(page: Page, from: string, act: () => Promise<void>): Promise<number[]> {
  const cdp = await page.context().newCDPSession(page);
  const events: { name: string; ts: number; args?: { elementCount?: number; data?: { message?: string } } }[] = [];
  cdp.on('Tracing.dataCollected', ({ value }) => events.push(...(value as unknown as typeof events)));
  await cdp.send('Tracing.start', { categories: 'devtools.timeline', transferMode: 'ReportEvents' });
  await act();
  const complete = new Promise((resolve) => cdp.once('Tracing.tracingComplete', resolve));
  await cdp.send('Tracing.end');
  await complete;
  await cdp.detach();
  const mark = events.find((event) => event.name === 'TimeStamp' && event.args?.data?.message === from);
  expect(mark, `the page marked "${from}"`).toBeDefined();
  return events
    .filter((event) => event.name === 'UpdateLayoutTree' && event.ts > (mark?.ts ?? 0))
    .map((event) => event.args?.elementCount ?? 0);
}

test('each batch of earlier turns restyles the turns it adds, not every turn drawn', async ({ page }) => {
  await openShortChat(page);
  const restyled = await restyledAfter(page, 'half drawn', async () => {
    await switchTo(page, `${LONG} turns`);
    await drawnTurns(page).toBeGreaterThanOrEqual(LONG / 2);
    await page.evaluate(() => console.timeStamp('half drawn'));
    await drawAll(page);
  });
  // The batches after the mark each add a screenful of turns (about ten) to the 250 or more there.
  expect(restyled.length).toBeGreaterThan(0);
  expect(Math.max(...restyled)).toBeLessThan(LONG / 5);
});

/** A page without scroll anchoring (as WebKitGTK before it had it): the list keeps the view itself. */
async function withoutScrollAnchoring(page: Page) {
  await page.addInitScript(() => {
    const supports = CSS.supports.bind(CSS);
    CSS.supports = ((...args: [string, string?]) =>
      args[0].trim().startsWith('overflow-anchor')
        ? false
        : supports(...(args as [string, string]))) as typeof CSS.supports;
    document.addEventListener('DOMContentLoaded', () => {
      const style = document.createElement('style');
      style.textContent = '* { overflow-anchor: none !important; }';
      document.head.append(style);
    });
  });
}

for (const [name, setUp] of [
  ['', async () => {}],
  [", also without the browser's scroll anchoring", withoutScrollAnchoring],
] as const) {
  test(`turns added above keep in place what the user scrolled up to${name}`, async ({ page }) => {
    await setUp(page);
    await openShortChat(page);
    await switchTo(page, `${LONG} turns`);
    await expect(transcript(page).getByText(`Question ${LONG / 2 - 1}: show company code 1000`)).toBeInViewport();
    expect(await turns(page).count()).toBeLessThan(LONG);

    await transcript(page).hover();
    await page.mouse.wheel(0, -400);
    await expect.poll(async () => (await where(page)).distance).toBeGreaterThan(80);
    // The fourth turn from the end, by its place in the list after every turn is drawn.
    const before = await where(page, -4);
    await drawAll(page);
    const after = await where(page, -4);
    expect(Math.abs(after.top - before.top)).toBeLessThanOrEqual(2);
    expect(Math.abs(after.distance - before.distance)).toBeLessThanOrEqual(2);
  });
}

test('in the long chat a sent question and its reply end at the bottom, in view', async ({ page }) => {
  await openShortChat(page);
  await switchTo(page, `${LONG} turns`);
  await drawAll(page);
  await composer(page).fill('And the plants?');
  await composer(page).press('Enter');
  await expect(turns(page)).toHaveCount(LONG + 2);
  await finishReply(page);
  await expect(page.getByRole('button', { name: 'Send' })).toBeVisible();
  await expect(turns(page).last()).toBeInViewport();
  await expect.poll(async () => (await where(page)).distance).toBeLessThanOrEqual(2);
});
