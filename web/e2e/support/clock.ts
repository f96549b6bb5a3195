// The page's clock for tests that step through the demo engine's paced replies: the clock is
// installed before the page loads and stopped once it is up, so a reply moves only when the test
// moves the clock, however fast the machine is. It is stopped where it stands: a jump would fire the
// time limits of whatever is on its way then (a chat-tree write waiting for its answer on a loaded
// machine), so a test steps it on until the state it waits for (`stepUntil`).
import { expect, type Locator, type Page } from '@playwright/test';

/** Stops the installed clock at the page's time; nothing due later fires until the test moves it. */
export async function stopClock(page: Page): Promise<void> {
  const soon = async () => (await page.evaluate(() => Date.now())) + 1;
  try {
    await page.clock.pauseAt(await soon());
  } catch (error) {
    // The page's time passed that moment before the clock stopped; it stopped where it stood.
    if (!String(error).includes('Cannot fast-forward to the past')) throw error;
    await page.clock.pauseAt(await soon());
  }
}

/** Runs the stopped clock far past the end of a paced reply. */
export function finishReply(page: Page): Promise<void> {
  return page.clock.runFor(10_000);
}

/**
 * Moves the stopped clock on in small steps (of `step` ms) until `reached` holds; between two
 * steps the page stands still, so a state that lasts a few steps is never missed. Larger steps
 * serve states that come only after waits of seconds (retries).
 */
export async function stepUntil(
  page: Page,
  reached: () => Promise<boolean> | boolean,
  state: string,
  step = 50,
): Promise<void> {
  await expect
    .poll(
      async () => {
        if (await reached()) return true;
        await page.clock.runFor(step);
        return reached();
      },
      { message: `the clock is moved on until ${state}` },
    )
    .toBe(true);
}

/** `stepUntil` one of `target`'s elements holds `text`. */
export function stepUntilText(page: Page, target: Locator, text: string): Promise<void> {
  const shown = async () => (await target.allTextContents()).some((content) => content.includes(text));
  return stepUntil(page, shown, `"${text}" shows`);
}
