import { type Page } from '@playwright/test';
import { sapWizard, typeLogonTo } from './support/sapWizard';
import { HEALTHY_ENGINE } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// "Connect SAP": the login wizard with its connect progress, on the demo engine and the stub engine.

/** Every console line and uncaught error of the page. */
function watchConsole(page: Page): string[] {
  const lines: string[] = [];
  page.on('console', (message) => lines.push(`${message.type()}: ${message.text()}`));
  page.on('pageerror', (err) => lines.push(`pageerror: ${err.message}`));
  return lines;
}

async function openWizard(page: Page) {
  await page.getByRole('button', { name: 'Connect SAP' }).click();
  const wizard = sapWizard(page);
  await expect(wizard).toBeVisible();
  return wizard;
}

test.describe('on the demo engine', () => {
  test.beforeEach(async ({ page }) => {
    await page.goto('/?demo');
    await expect(page.getByRole('button', { name: 'Engine ready. Open diagnostics.' })).toBeVisible();
  });

  test('DEV in three steps: pick, validated endpoint, log on; nothing typed stays', async ({ page }) => {
    const lines = watchConsole(page);
    const wizard = await openWizard(page);
    const rows = wizard.getByRole('row');
    await expect(rows).toHaveCount(6);
    for (const sid of ['DEV', 'QA', 'PRD', 'DR', 'SBX'])
      await expect(wizard.getByRole('row', { name: new RegExp(`^${sid} `) })).toBeVisible();
    await expect(wizard.getByRole('button', { name: 'Next >' })).toBeDisabled();

    await wizard.getByRole('row', { name: /^DEV / }).click();
    await wizard.getByRole('button', { name: 'Next >' }).click();
    await expect(wizard.getByRole('status')).toHaveText(
      '✔ Endpoint validated via ADT well-known (backend 7.58): https://sap-dev.example.com:44300',
    );
    await expect(wizard.getByLabel('Application Server')).toHaveValue('sap-dev.example.com');
    await expect(wizard.getByLabel('Instance Number')).toHaveValue('00');
    await expect(wizard.getByLabel('Client')).toHaveValue('100');

    await wizard.getByRole('button', { name: 'Next >' }).click();
    await expect(wizard.getByText('— credentials for the ADT session')).toBeVisible();
    await expect(wizard.getByRole('button', { name: 'Finish' })).toBeDisabled();
    await wizard.getByLabel('User').fill('TESTUSER');
    await wizard.getByLabel('Password').fill('pw-never-shown-9431');
    await wizard.getByRole('button', { name: 'Finish' }).click();

    await expect(page.getByText('Connected to DEV.')).toBeVisible();
    await expect(wizard).toBeHidden();
    await expect(page.getByRole('dialog', { name: 'Connecting to DEV' })).toHaveCount(0);

    const again = await openWizard(page);
    await again.getByRole('row', { name: /^DEV / }).dblclick();
    await again.getByRole('button', { name: 'Next >' }).click();
    await expect(again.getByLabel('User')).toHaveValue('');
    await expect(again.getByLabel('Password')).toHaveValue('');
    expect(lines.filter((line) => line.includes('pw-never-shown-9431'))).toEqual([]);
    expect(lines.filter((line) => line.startsWith('error') || line.startsWith('pageerror'))).toEqual([]);
    expect(await page.content()).not.toContain('pw-never-shown-9431');
  });

  test('QA logs on with single sign-on, without user or password', async ({ page }) => {
    const wizard = await openWizard(page);
    await wizard.getByRole('row', { name: /^QA / }).dblclick();
    await expect(wizard.getByRole('status')).toContainText('✔ Endpoint validated via ADT well-known');
    await wizard.getByRole('button', { name: 'Next >' }).click();
    await expect(wizard.getByLabel('Authentication Method')).toHaveValue('spnego');
    await expect(wizard.getByText(/^Single Sign-On uses your Windows\/Kerberos identity/)).toBeVisible();
    await expect(wizard.getByLabel('Password')).toHaveCount(0);
    await wizard.getByRole('button', { name: 'Finish' }).click();
    await expect(page.getByText('Connected to QA.')).toBeVisible();
    await expect(wizard).toBeHidden();
  });

  test('a new system connection by hand', async ({ page }) => {
    const wizard = await openWizard(page);
    await wizard.getByRole('button', { name: 'new system connection' }).click();
    await expect(wizard.getByText('— system connection configuration')).toBeVisible();
    await wizard.getByLabel('System ID').fill('s4x');
    await expect(wizard.getByLabel('System ID')).toHaveValue('S4X');
    await wizard.getByLabel('Application Server').fill('s4x.example.com');
    await expect(wizard.getByRole('button', { name: 'Next >' })).toBeDisabled();
    await wizard.getByLabel('Instance Number').fill('01');
    await expect(wizard.getByLabel('ADT URL')).toHaveValue('https://s4x.example.com:44301');
    await wizard.getByRole('button', { name: 'Next >' }).click();
    await wizard.getByLabel('User').fill('DEVELOPER');
    await wizard.getByLabel('Password').fill('secret');
    await wizard.getByRole('button', { name: 'Finish' }).click();
    await expect(page.getByText('Connected to S4X.')).toBeVisible();
    await expect(wizard).toBeHidden();
  });
});

test.describe('on the stub engine', () => {
  test('a refused connect: the live narration, then the failure in the overlay and the dialog', async ({
    page,
    stubEngine,
  }) => {
    await stubEngine({
      ...HEALTHY_ENGINE,
      '/api/systems': {
        body: {
          systems: [
            {
              sid: 'GRP',
              description: 'Group entry',
              endpoint: 'msg.example.com:36',
              url: 'https://grp.example.com:44300',
              urlValidated: true,
              urlResolution: 'well-known',
            },
          ],
        },
      },
      'POST /api/systems/connect-discovered': {
        status: 409,
        delay_ms: 1500,
        narrate: [
          { phase: 'connect.start', status: 'start', message: 'Connecting to the system' },
          { phase: 'well-known.probe', status: 'fail', message: 'No ADT answer', detail: 'grp.example.com:44300' },
        ],
        body: { ok: false, error: 'no HTTP address can be derived for a group entry' },
      },
    });
    await page.goto('/');
    await page.getByRole('button', { name: 'Continue without account' }).click();
    await expect(page.getByRole('button', { name: 'Engine ready. Open diagnostics.' })).toBeVisible();

    const wizard = await typeLogonTo(page, 'GRP');
    await wizard.getByRole('button', { name: 'Finish' }).click();

    const overlay = page.getByRole('dialog', { name: 'Connecting to GRP' });
    const log = overlay.getByRole('list', { name: 'Live log' });
    await expect(log.getByRole('listitem')).toHaveText([
      "• Starting — following the bridge's live narration",
      '• Connecting to the system',
      '✕ No ADT answer grp.example.com:44300',
    ]);
    await expect(overlay.getByText(/^\d+s$/)).toBeVisible();
    await expect(overlay.getByRole('alert')).toHaveText('no HTTP address can be derived for a group entry');
    await page.keyboard.press('Escape');
    await expect(overlay).toBeVisible();
    await overlay.getByRole('button', { name: 'Close' }).click();
    await expect(overlay).toBeHidden();
    await expect(wizard.getByRole('alert')).toHaveText('no HTTP address can be derived for a group entry');
    // The input stays, so the user can go Back, fix the address and finish without retyping.
    await expect(wizard.getByLabel('User')).toHaveValue('TESTUSER');
    await expect(wizard.getByLabel('Password')).toHaveValue('secret');
  });
});
