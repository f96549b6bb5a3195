// The page's clock for tests that step through the demo engine's paced replies: the clock is
// installed before the page loads and stopped once it is up, so a reply moves only when the test
// moves the clock, however fast the machine is.
import { expect, type Locator, type Page } from '@playwright/test';

/** Stops the installed clock a minute past the page's time (timers due by then fire once). */
export async function stopClock(page: Page): Promise<void> {
  const now = await page.evaluate(() => Date.now());
  await page.clock.pauseAt(now + 60_000);
}

/** Runs the stopped clock far past the end of a paced reply. */
export function finishReply(page: Page): Promise<void> {
  return page.clock.runFor(10_000);
}

/**
 * Moves the stopped clock on in small steps until one of `target`'s elements holds `text`; between
 * two steps the page stands still, so a state that lasts a few steps is never missed.
 */
export async function stepUntilText(page: Page, target: Locator, text: string): Promise<void> {
  const shown = async () => (await target.allTextContents()).some((content) => content.includes(text));
  await expect
    .poll(
      async () => {
        if (await shown()) return true;
        await page.clock.runFor(50);
        return shown();
      },
      { message: `the clock is moved on until "${text}" shows` },
    )
    .toBe(true);
}
