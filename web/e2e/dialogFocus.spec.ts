import { expect, test, type Locator, type Page } from '@playwright/test';
import { HEALTHY_ENGINE, pointPageAt, startStubEngine, type StubEngine } from './support/stubEngine';

// Dialogs whose content changes under the focus: the focus stays inside through every step, and
// Escape closes the dialog wherever the focus went.

async function openDemo(page: Page) {
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
}

const wizard = (page: Page) => page.getByRole('dialog', { name: 'New SAP Connection' });
const feedback = (page: Page) => page.getByRole('dialog', { name: 'Send feedback' });

/** What holds the focus: its label, name or text, and whether the dialog holds it. */
async function focusIn(dialog: Locator) {
  return dialog.evaluate((panel) => {
    const focused = document.activeElement as HTMLElement | null;
    if (focused === panel) return { inside: true, focused: '(panel)' };
    const labels = focused && 'labels' in focused ? (focused.labels as NodeListOf<HTMLLabelElement>) : null;
    const name = focused?.getAttribute('aria-label') ?? labels?.[0]?.textContent ?? focused?.textContent ?? '';
    return { inside: focused !== null && panel.contains(focused), focused: name.trim() };
  });
}

let engine: StubEngine | undefined;
test.afterEach(() => {
  engine?.stop();
  engine = undefined;
});

/** The wizard at its logon step for a system whose logon the stub engine refuses. */
async function openRefusingWizard(page: Page) {
  engine = await startStubEngine({
    ...HEALTHY_ENGINE,
    '/api/systems': {
      body: { systems: [{ sid: 'GRP', url: 'https://grp.example.com:44300', urlValidated: true }] },
    },
    'POST /api/systems/connect-discovered': { status: 409, body: { ok: false, error: 'logon refused' } },
  });
  await pointPageAt(page, engine);
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();
  await page.getByRole('button', { name: 'Connect SAP' }).click();
  await wizard(page).getByRole('row', { name: /^GRP / }).dblclick();
  await wizard(page).getByRole('button', { name: 'Next >' }).click();
  await wizard(page).getByLabel('User').fill('TESTUSER');
  await wizard(page).getByLabel('Password').fill('secret');
  return wizard(page);
}

async function openWizard(page: Page) {
  await openDemo(page);
  await page.getByRole('button', { name: 'Connect SAP' }).click();
  await expect(wizard(page).getByRole('row', { name: /^DEV / })).toBeVisible();
  return wizard(page);
}

/** Presses a control from the keyboard, as a keyboard user would. */
async function press(control: Locator, key = 'Enter') {
  await control.focus();
  await control.press(key);
}

interface Steps {
  dialog: string;
  /** Opens the dialog and returns it. */
  open(page: Page): Promise<Locator>;
  /** Each step: what the user does, what shows once the content has changed, and what then holds the focus. */
  steps: { act(dialog: Locator): Promise<void>; shown(dialog: Locator): Locator; focused: string | RegExp }[];
}

const DIALOGS: Steps[] = [
  {
    dialog: 'the SAP login wizard, by hand',
    open: openWizard,
    steps: [
      {
        act: (dialog) => press(dialog.getByRole('button', { name: 'new system connection' })),
        shown: (dialog) => dialog.getByText('— system connection configuration'),
        focused: /^System ID/,
      },
    ],
  },
  {
    dialog: 'the SAP login wizard, a picked row',
    open: openWizard,
    steps: [
      {
        act: (dialog) => press(dialog.getByRole('row', { name: /^DEV / }), 'Enter'),
        shown: (dialog) => dialog.getByLabel('Application Server'),
        focused: /^System ID/,
      },
      {
        act: (dialog) => press(dialog.getByRole('button', { name: 'Next >' })),
        shown: (dialog) => dialog.getByText('— credentials for the ADT session'),
        focused: 'Authentication Method',
      },
    ],
  },
  {
    dialog: 'the SAP login wizard, a refused logon under its progress overlay',
    open: openRefusingWizard,
    steps: [
      {
        act: async (dialog) => {
          await press(dialog.getByRole('button', { name: 'Finish' }));
          const overlay = dialog.page().getByRole('dialog', { name: 'Connecting to GRP' });
          await overlay.getByRole('button', { name: 'Close' }).click();
        },
        shown: (dialog) => dialog.getByRole('alert'),
        // Back where it was before the overlay opened.
        focused: 'Finish',
      },
    ],
  },
  {
    dialog: 'Send feedback, saved',
    open: async (page) => {
      await openDemo(page);
      await page.locator('.readiness-badge').click();
      await page.getByRole('dialog', { name: 'system status' }).getByRole('button', { name: 'Send feedback…' }).click();
      return feedback(page);
    },
    steps: [
      {
        act: async (dialog) => {
          await dialog.getByLabel('Message').fill('The wizard loses the focus.');
          await press(dialog.getByRole('button', { name: 'Save locally' }));
        },
        shown: (dialog) => dialog.getByText('Saved locally at:'),
        focused: 'Copy',
      },
    ],
  },
];

test.describe('the focus stays in a dialog whose content changes under it', () => {
  for (const { dialog: name, open, steps } of DIALOGS) {
    test(name, async ({ page }) => {
      const dialog = await open(page);
      for (const step of steps) {
        await step.act(dialog);
        await expect(step.shown(dialog)).toBeVisible();
        await expect
          .poll(() => focusIn(dialog))
          .toEqual({ inside: true, focused: expect.stringMatching(step.focused) });
      }
      await page.keyboard.press('Escape');
      await expect(dialog).toBeHidden();
    });
  }
});
