import { type Locator, type Page } from '@playwright/test';
import { sapWizard, typeLogonTo } from './support/sapWizard';
import { HEALTHY_ENGINE } from './support/stubEngine';
import { expect, test, type StartStubEngine } from './support/stubTest';

// Dialogs whose content changes under the focus: the focus stays inside through every step, and
// Escape closes the dialog wherever the focus went.

async function openDemo(page: Page) {
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
}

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

/** The wizard at its logon step for a system whose logon the stub engine refuses. */
async function openRefusingWizard(page: Page, stubEngine: StartStubEngine) {
  await stubEngine({
    ...HEALTHY_ENGINE,
    '/api/systems': {
      body: { systems: [{ sid: 'GRP', url: 'https://grp.example.com:44300', urlValidated: true }] },
    },
    'POST /api/systems/connect-discovered': { status: 409, body: { ok: false, error: 'logon refused' } },
  });
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();
  return typeLogonTo(page, 'GRP');
}

async function openWizard(page: Page) {
  await openDemo(page);
  await page.getByRole('button', { name: 'Connect SAP' }).click();
  await expect(sapWizard(page).getByRole('row', { name: /^DEV / })).toBeVisible();
  return sapWizard(page);
}

/** Presses a control from the keyboard, as a keyboard user would. */
async function press(control: Locator, key = 'Enter') {
  await control.focus();
  await control.press(key);
}

interface Steps {
  dialog: string;
  /** Opens the dialog and returns it. */
  open(page: Page, stubEngine: StartStubEngine): Promise<Locator>;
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
    test(name, async ({ page, stubEngine }) => {
      const dialog = await open(page, stubEngine);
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

/** An overlay of the app: how to open it, and what changes its content under the focus. */
interface AppOverlay {
  /** Opens it (the page at its start) and returns its panel, and what must stay once it closes. */
  open(page: Page): Promise<{ panel: Locator; below?: Locator }>;
  /** Changes the panel's content while the focus is inside; what then shows. */
  change?(panel: Locator): Promise<Locator>;
}

const rail = (page: Page) => page.locator('.side-nav');
const statusPopover = async (page: Page) => {
  await openDemo(page);
  await page.locator('.readiness-badge').click();
  return page.getByRole('dialog', { name: 'system status' });
};
const fromStatus = (item: string, name: string) => async (page: Page) => {
  await (await statusPopover(page)).getByRole('button', { name: item }).click();
  return { panel: page.getByRole('dialog', { name }) };
};
const runLogs = async (page: Page) => {
  await openDemo(page);
  await page.getByRole('button', { name: '2 runs in progress — open logs' }).click();
  return page.getByRole('dialog', { name: 'Run logs' });
};
const flowDraft = async (page: Page) => {
  await openDemo(page);
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Flow', exact: true }).click();
  await page.getByRole('button', { name: '+ New Flow' }).click();
  const surface = page.getByRole('region', { name: 'Flow canvas surface' });
  await expect(page.getByRole('group', { name: 'Schedule Trigger t', exact: true })).toBeVisible();
  return surface;
};
const canvasMenu = async (page: Page) => {
  const surface = await flowDraft(page);
  const box = await surface.boundingBox();
  if (!box) throw new Error('no canvas');
  await page.mouse.click(box.x + 60, box.y + box.height - 90, { button: 'right' });
  return page.getByRole('menu', { name: 'Canvas actions' });
};
const composerPopover = (button: RegExp, name: string): AppOverlay => ({
  open: async (page: Page) => {
    await openDemo(page);
    await page.getByRole('button', { name: button }).click();
    return { panel: page.getByRole('dialog', { name }) };
  },
});

/** Every overlay of the app the demo engine reaches: kit users, steps, confirmations, popovers, menus. */
const APP_OVERLAYS: Record<string, AppOverlay> = {
  'the command palette': {
    open: async (page) => {
      await openDemo(page);
      await page.keyboard.press('Control+k');
      return { panel: page.getByRole('dialog', { name: 'Command palette' }) };
    },
    change: async (panel) => {
      await panel.getByRole('combobox', { name: 'Search commands' }).fill('zzz no such command');
      return panel.getByText('No matching commands');
    },
  },
  'the status popover': { open: async (page) => ({ panel: await statusPopover(page) }) },
  'Send feedback': { open: fromStatus('Send feedback…', 'Send feedback') },
  'Report a bug': { open: fromStatus('Report a problem…', 'Report a bug') },
  'the SAP login wizard': {
    open: async (page) => ({ panel: await openWizard(page) }),
    change: async (panel) => {
      await press(panel.getByRole('button', { name: 'new system connection' }));
      return panel.getByText('— system connection configuration');
    },
  },
  'the run logs drawer': {
    open: async (page) => ({ panel: await runLogs(page) }),
    change: async (panel) => {
      await press(panel.getByRole('button', { name: /^Open run / }).last());
      return panel.getByRole('button', { name: /^Open run / }).last();
    },
  },
  "a run's actions menu in the run logs drawer": {
    open: async (page) => {
      const drawer = await runLogs(page);
      await drawer.getByRole('button', { name: 'Run actions' }).first().click();
      return { panel: drawer.getByRole('menu'), below: drawer };
    },
  },
  'a confirmation over the run logs drawer': {
    open: async (page) => {
      const drawer = await runLogs(page);
      await drawer.getByRole('button', { name: 'Run actions' }).last().click();
      await drawer.getByRole('menuitem', { name: 'Delete' }).click();
      return { panel: page.getByRole('dialog', { name: 'Delete run?' }), below: drawer };
    },
  },
  "a chat's delete confirmation": {
    open: async (page) => {
      await openDemo(page);
      await rail(page)
        .getByRole('button', { name: /^Delete chat / })
        .first()
        .click();
      return { panel: page.getByRole('dialog', { name: 'Delete chat?' }) };
    },
  },
  "a skill's inspector": {
    open: async (page) => {
      await openDemo(page);
      await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Skills', exact: true }).click();
      await page.getByRole('button', { name: 'ABAP Code Review — view details' }).click();
      return { panel: page.getByRole('dialog', { name: 'ABAP Code Review' }) };
    },
    change: async (panel) => {
      await press(panel.getByRole('button', { name: 'Add' }));
      return panel.getByRole('button', { name: 'Added' });
    },
  },
  "the flow canvas's menu": { open: async (page) => ({ panel: await canvasMenu(page) }) },
  'the flow node picker': {
    open: async (page) => {
      const menu = await canvasMenu(page);
      await menu.getByRole('menuitem', { name: 'Add node here' }).click();
      return { panel: page.getByRole('dialog', { name: 'Add node' }) };
    },
    change: async (panel) => {
      await panel.getByLabel('Search nodes').fill('landsc');
      return panel.getByRole('list', { name: 'Node types' }).getByRole('button', { name: 'Landscape' });
    },
  },
  'Add to chat': composerPopover(/^Add to chat$/, 'Add to chat'),
  'Run options': composerPopover(/^Run options/, 'Run options'),
  'Attach SAP systems': composerPopover(/^Attach SAP systems/, 'Attach SAP systems'),
};

/** Moves the focus out of the panel, onto the page beneath it (the top bar's "Connect SAP"). */
async function focusElsewhere(page: Page, panel: Locator) {
  const below = page.getByRole('button', { name: 'Connect SAP', includeHidden: true });
  await below.evaluate((button: HTMLElement) => button.focus());
  await expect.poll(() => focusIn(panel)).toMatchObject({ inside: false });
}

test.describe('every overlay of the app keeps the focus, and Escape closes it wherever the focus is', () => {
  for (const [name, overlay] of Object.entries(APP_OVERLAYS)) {
    test(name, async ({ page }) => {
      const { panel, below } = await overlay.open(page);
      await expect(panel).toBeVisible();
      await expect.poll(() => focusIn(panel)).toMatchObject({ inside: true });
      if (overlay.change) {
        await expect(await overlay.change(panel)).toBeVisible();
        await expect.poll(() => focusIn(panel)).toMatchObject({ inside: true });
      }
      await focusElsewhere(page, panel);
      await page.keyboard.press('Escape');
      await expect(panel).toBeHidden();
      if (below) await expect(below).toBeVisible();
    });
  }
});
