import { type Page } from '@playwright/test';
import { stopClock } from './support/clock';
import { failOnPageErrors } from './support/pageErrors';
import { RAIL_VIEWS } from './support/railViews';
import { HEALTHY_ENGINE } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// With the update banner up, downloading or ready, no control of any view or dialog lies under
// it, at every window size: wherever a control's visible part meets the banner, the point there
// must not be the banner's. A ready banner can be put aside.

failOnPageErrors();

const SIZES = [
  { width: 800, height: 700 },
  { width: 1024, height: 768 },
  { width: 1280, height: 800 },
  { width: 1920, height: 1080 },
];

const banner = (page: Page) => page.locator('.update-banner');

/** The controls whose visible part the element of `cover` covers, each as its tag and text or name. */
function coveredControls(cover = '.update-banner'): string[] {
  const bannerElement = document.querySelector(cover);
  if (!bannerElement) return [`no ${cover}`];
  const controls = document.querySelectorAll<HTMLElement>(
    'button, a[href], input:not([type=hidden]), select, textarea, [role=tab], [role=button], [tabindex="0"]',
  );
  const covered: string[] = [];
  for (const control of controls) {
    if (bannerElement.contains(control)) continue;
    // The part of the control that its scrolling ancestors leave visible.
    let { left, top, right, bottom } = control.getBoundingClientRect();
    for (let parent = control.parentElement; parent; parent = parent.parentElement) {
      const style = getComputedStyle(parent);
      if (style.overflowX === 'visible' && style.overflowY === 'visible') continue;
      const clip = parent.getBoundingClientRect();
      left = Math.max(left, clip.left);
      top = Math.max(top, clip.top);
      right = Math.min(right, clip.right);
      bottom = Math.min(bottom, clip.bottom);
    }
    // Points 2 px inside the edges: hit testing snaps to whole pixels.
    const inset = 2;
    if (right - left <= 2 * inset || bottom - top <= 2 * inset) continue;
    const steps = 4;
    for (let i = 0; i <= steps; i += 1) {
      for (let j = 0; j <= steps; j += 1) {
        const x = left + inset + ((right - left - 2 * inset) * i) / steps;
        const y = top + inset + ((bottom - top - 2 * inset) * j) / steps;
        const hit = document.elementFromPoint(x, y);
        if (hit && bannerElement.contains(hit)) {
          covered.push(`${control.tagName} ${control.getAttribute('aria-label') ?? control.textContent?.trim()}`);
          i = steps + 1;
          break;
        }
      }
    }
  }
  return covered;
}

async function expectNothingCovered(page: Page, surface: string) {
  await expect(banner(page)).toBeVisible();
  // Drawers and dialogs slide in; the check holds once they stand still.
  await expect.poll(() => page.evaluate(coveredControls, '.update-banner'), { message: surface }).toEqual([]);
}

async function showView(page: Page, label: string) {
  const rail = page.getByRole('navigation', { name: 'Main' });
  if (await rail.isVisible()) {
    await rail.getByRole('button', { name: label, exact: true }).click();
  } else {
    await page.getByRole('button', { name: 'open navigation menu' }).click();
    await page
      .getByRole('dialog', { name: 'primary navigation' })
      .getByRole('button', { name: label, exact: true })
      .click();
  }
  await expect(page.locator('.app-shell')).toHaveAttribute('data-view', /./);
}

/** Opens a dialog, checks it, and closes it again with Escape. */
async function checkDialog(page: Page, surface: string, open: () => Promise<void>) {
  await open();
  await expectNothingCovered(page, surface);
  await page.keyboard.press('Escape');
}

/** The banner downloading (held at 50 % by the stopped clock) or ready. */
async function raiseBanner(page: Page, state: 'downloading' | 'ready') {
  await page.clock.install();
  await page.goto('/?demo&update&debug');
  await expect(banner(page)).toContainText('Update 0.0.0-demo available');
  if (state === 'downloading') await stopClock(page);
  await banner(page).getByRole('button', { name: 'Update', exact: true }).click();
  if (state === 'downloading') {
    await page.clock.runFor(130);
    await expect(banner(page)).toContainText('Downloading 0.0.0-demo… 50%');
  } else {
    await expect(banner(page)).toContainText('Update 0.0.0-demo ready');
  }
}

for (const size of SIZES) {
  for (const state of ['downloading', 'ready'] as const) {
    test(`at ${size.width}×${size.height}, the banner ${state} covers no control of any view or dialog`, async ({
      page,
    }) => {
      test.setTimeout(240_000);
      await page.setViewportSize(size);
      await raiseBanner(page, state);

      // The chat with the debug console docked under it, then without.
      await expect(page.getByRole('button', { name: 'close console' })).toBeVisible();
      await expectNothingCovered(page, 'chat with the debug console');
      await page.getByRole('button', { name: 'close console' }).click();
      await expectNothingCovered(page, 'chat');

      for (const view of RAIL_VIEWS) {
        await showView(page, view);
        await expectNothingCovered(page, view);
      }

      await showView(page, 'Skills');
      await checkDialog(page, 'skill inspector', () =>
        page
          .getByRole('button', { name: /— view details$/ })
          .first()
          .click(),
      );
      await checkDialog(page, 'SAP wizard', () => page.getByRole('button', { name: /Connect SAP/ }).click());
      await checkDialog(page, 'command palette', () => page.keyboard.press('Control+k'));
      await checkDialog(page, 'run logs', () =>
        page.getByRole('button', { name: /runs? in progress — open logs|Open run logs/ }).click(),
      );
    });
  }
}

test('a ready banner can be put aside; the updates card still offers the restart', async ({ page }) => {
  await page.setViewportSize({ width: 1280, height: 800 });
  await raiseBanner(page, 'ready');
  await banner(page).getByRole('button', { name: 'dismiss update notification' }).click();
  await expect(banner(page)).toHaveCount(0);
  await showView(page, 'Settings');
  await page
    .getByRole('navigation', { name: 'Settings sections' })
    .getByRole('button', { name: /^Updates/ })
    .click();
  await expect(page.getByRole('button', { name: 'Restart to finish' })).toBeVisible();
});

// A flow run paused at its budget while an update is found: the banner that asks whether the run
// goes on comes from the engine, the update from the shell, so both are the stub's and a double's.
const FLOW_PAUSED = {
  ...HEALTHY_ENGINE,
  '/ws': {
    messages: [
      {
        kind: 'flow-budget-pause',
        budgetPause: { pauseId: 'fp-1', runId: 'run-9', flowName: 'Nightly sync', dim: 'tokens' },
      },
    ],
  },
};

/**
 * The desktop shell as the updater meets it: an update 9.9.9 found at the first check, whose
 * download reports half its length and then ends (`ready`) or goes on (`downloading`).
 */
function shellWithUpdate(page: Page, state: 'downloading' | 'ready') {
  return page.addInitScript((state) => {
    const handlers = new Map<string, (record: unknown) => void>();
    const answers: Record<string, (args: Record<string, unknown>) => Promise<unknown>> = {
      'plugin:updater|check': () => Promise.resolve({ rid: 1, version: '9.9.9' }),
      'plugin:updater|download_and_install': (args) => {
        const report = handlers.get(String(args.onEvent));
        report?.({ payload: { event: 'Started', data: { contentLength: 100 } } });
        report?.({ payload: { event: 'Progress', data: { chunkLength: 50 } } });
        if (state === 'downloading') return new Promise(() => {});
        report?.({ payload: { event: 'Finished' } });
        return Promise.resolve(null);
      },
    };
    Object.defineProperty(window, '__ORVIA_SHELL__', {
      value: {
        invoke: (command: string, args: Record<string, unknown> = {}) =>
          answers[command]?.(args) ?? Promise.resolve(null),
        listen: (event: string, handler: (record: unknown) => void) => {
          handlers.set(event, handler);
          return Promise.resolve(() => handlers.delete(event));
        },
      },
    });
  }, state);
}

for (const size of SIZES) {
  for (const state of ['downloading', 'ready'] as const) {
    test(`at ${size.width}×${size.height}, the banner ${state} and a paused flow run's banner cover no control`, async ({
      page,
      stubEngine,
    }) => {
      await page.setViewportSize(size);
      await shellWithUpdate(page, state);
      await stubEngine(FLOW_PAUSED);
      await page.goto('/');
      await page.getByRole('button', { name: 'Continue without account' }).click();
      await banner(page).getByRole('button', { name: 'Update', exact: true }).click();
      await expect(banner(page)).toContainText(state === 'ready' ? 'Update 9.9.9 ready' : 'Downloading 9.9.9… 50%');
      const paused = page.getByRole('alertdialog', { name: 'Flow run tokens budget exhausted — continue?' });
      await expect(paused.getByRole('button', { name: 'Continue' })).toBeVisible();
      await expect(paused.getByRole('button', { name: 'Stop here' })).toBeVisible();
      await expectNothingCovered(page, "a paused flow run's banner");
      // Nor does the paused run's banner cover a control of the view or of the update banner.
      expect(await page.evaluate(coveredControls, '.flow-budget-banner')).toEqual([]);
    });
  }
}
