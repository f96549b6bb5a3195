import { type Page } from '@playwright/test';
import { HEALTHY_ENGINE } from './support/stubEngine';
import { expect, test } from './support/stubTest';

// Settings › SAP Connections on the demo engine: the table, editing and saving, the connects,
// the smart card, the login log, the ZADT_TOV add-on and the tool-server groups.

const saveBar = (page: Page) => page.locator('.settings-save-bar');
const panel = (page: Page) => page.getByRole('region', { name: 'SAP Connections' });
const form = (page: Page) => panel(page).getByRole('group', { name: 'Connect form' });
const table = (page: Page) => panel(page).getByRole('table', { name: 'SAP systems' });

/** `address` null: the page is already open. */
async function openSection(page: Page, address: string | null, section = 'SAP Connections') {
  if (address !== null) await page.goto(address);
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Settings', exact: true }).click();
  const nav = page.getByRole('navigation', { name: 'Settings sections' });
  await expect(nav).toBeVisible();
  await nav.getByRole('button', { name: new RegExp(`^${section}`) }).click();
}

const row = (page: Page, name: string) => table(page).getByRole('row', { name: new RegExp(`^Active: ${name} `) });

test('the demo systems are listed as stored; a selected row is edited and saved with the frame', async ({ page }) => {
  await openSection(page, '/?demo');
  await expect(table(page).getByRole('row')).toHaveCount(6);
  await expect(row(page, 'DEV')).toContainText('https://sap-dev.example.com:44300');
  await expect(saveBar(page)).toContainText('No pending changes');

  await row(page, 'QA').click();
  await expect(form(page).getByRole('heading', { name: 'QA' })).toBeVisible();
  await expect(form(page).getByLabel('Authentication')).toHaveValue('spnego');
  await form(page).getByLabel('Username', { exact: true }).fill('QAUSER');
  await expect(row(page, 'QA')).toContainText('QAUSER');
  await expect(saveBar(page)).toContainText('Unsaved changes');
  await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
  await expect(saveBar(page)).toContainText('All changes saved');

  await page.reload();
  await openSection(page, '/?demo');
  await expect(form(page).getByRole('heading', { name: 'DEV' })).toBeVisible();
});

test('connect with a password: the progress overlay closes and the row reads connected', async ({ page }) => {
  await openSection(page, '/?demo');
  await row(page, 'SBX').click();
  const connect = form(page).getByRole('button', { name: 'Connect', exact: true });
  await expect(connect).toBeDisabled();
  await form(page).getByLabel('Password').fill('pw-never-shown-5521');
  await connect.click();
  await expect(form(page).getByText('Connected', { exact: true }).first()).toBeVisible();
  await expect(form(page).getByRole('button', { name: 'Connected' })).toBeDisabled();
  await expect(page.getByRole('dialog', { name: 'Connecting to SBX' })).toHaveCount(0);
  await expect(saveBar(page)).toContainText('No pending changes');
  await expect(page.getByText('pw-never-shown-5521')).toHaveCount(0);
});

test('DR with a token label the card does not show is refused before anything is written; the login log downloads', async ({
  page,
}) => {
  await openSection(page, '/?demo');
  await row(page, 'DR').click();
  await expect(form(page).getByLabel('Certificate source')).toHaveValue('pkcs11');
  await form(page).getByLabel('Smart-card PIN').fill('123456');
  await form(page).getByRole('button', { name: 'Connect', exact: true }).click();
  const overlay = page.getByRole('dialog', { name: 'Connecting to DR' });
  await expect(overlay.getByRole('alert')).toContainText('"ORVIA HSM TOKEN" is not visible');
  await overlay.getByRole('button', { name: 'Close' }).click();
  const failure = form(page).getByRole('alert').filter({ hasText: 'is not visible' });
  await expect(failure).toContainText(
    'PKCS#11 token label "ORVIA HSM TOKEN" is not visible. Use Discover token labels and select one of the visible labels.',
  );
  // Selecting DR made it the active system in the working copy only; the connect wrote nothing.
  await expect(saveBar(page)).toContainText('Unsaved changes');

  const download = page.waitForEvent('download');
  await failure.getByRole('button', { name: 'Download login log' }).click();
  expect((await download).suggestedFilename()).toBe('sys-dr-login.log');

  await form(page).getByText('Advanced connection settings').click();
  await form(page).getByRole('button', { name: 'ZDEMO Token (SERIAL-EXAMPLE)' }).click();
  await expect(form(page).getByLabel('Token label', { exact: true })).toHaveValue('ZDEMO Token');
  await form(page).getByRole('button', { name: 'Connect', exact: true }).click();
  await expect(form(page).getByRole('button', { name: 'Connected' })).toBeVisible();
});

test('a smart card is found by itself when the certificate moves to a PKCS#11 token', async ({ page }) => {
  await openSection(page, '/?demo');
  await row(page, 'PRD').click();
  await form(page).getByLabel('Certificate source').selectOption('pkcs11');
  await expect(form(page).getByRole('status').filter({ hasText: 'Smart card detected' })).toHaveText(
    '🔑 Smart card detected: opensc @ /Library/OpenSC/lib/opensc-pkcs11.so · token: ZDEMO Token',
  );
  await form(page).getByLabel('Smart-card PIN').fill('123456');
  await form(page).getByRole('button', { name: 'Connect', exact: true }).click();
  await expect(form(page).getByRole('button', { name: 'Connected' })).toBeVisible();
  await expect(form(page).getByLabel('Smart-card PIN')).toHaveValue('');
});

test('the ZADT_TOV add-on: confirmation, deployment and the manual steps', async ({ page }) => {
  await openSection(page, '/?demo');
  await row(page, 'DEV').getByRole('button', { name: 'Install ZADT_TOV on DEV' }).click();
  const dialog = page.getByRole('dialog', { name: 'Install ZADT_TOV add-on' });
  await expect(dialog).toContainText('into local package $ZADT_TOV on DEV.');
  await dialog.getByRole('button', { name: 'Install' }).click();
  const result = panel(page).getByRole('region', { name: 'ZADT_TOV — DEV' });
  await expect(result.getByRole('status')).toHaveText('Deployed 3 object(s).');
  const steps = result.getByText('Manual steps required (one-time): SAPC + SICF');
  await steps.click();
  await expect(result.getByText('2. Transaction SICF: activate service /sap/bc/apc/sap/zadt_tov')).toBeVisible();
});

test('with no stored systems the landscape import adds all five and saves them at once', async ({ page }) => {
  await openSection(page, '/?demo&sap=empty');
  await expect(table(page).getByRole('row')).toHaveCount(6);
  for (const sid of ['DEV', 'QA', 'PRD', 'DR', 'SBX']) await expect(row(page, sid)).toBeVisible();
  await expect(row(page, 'DR')).toContainText('⚠ guess');
  await expect(saveBar(page)).toContainText('No pending changes');
});

test('tool mode and query limits are drafts of the Developer section', async ({ page }) => {
  await openSection(page, '/?demo', 'Developer');
  const developer = page.getByRole('region', { name: 'Developer' });
  await expect(developer.getByRole('radio', { name: /^Focused \(recommended\)/ })).toBeChecked();
  await developer.getByRole('radio', { name: /^Expert/ }).check();
  const window = developer.getByLabel('Pagination window (rows per SAP request; 0 = default 10 000)');
  await expect(window).toHaveValue('0');
  await window.fill('-5');
  const nav = page.getByRole('navigation', { name: 'Settings sections' });
  await expect(nav.getByRole('img', { name: 'unsaved changes' })).toHaveCount(1);
  await expect(
    nav.getByRole('button', { name: /^Developer/ }).getByRole('img', { name: 'unsaved changes' }),
  ).toBeVisible();
  await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
  await expect(saveBar(page)).toContainText('All changes saved');
  await expect(window).toHaveValue('0');
});

test.describe('on the stub engine', () => {
  test('a refused form connect: live narration, the self-heal line, the secret sent back masked', async ({
    page,
    stubEngine,
  }) => {
    const settings = {
      providers: [
        { id: 'p', name: 'P', providerType: 'openai', baseUrl: 'https://llm.example', apiKey: '', model: 'm' },
      ],
      ui: { legalAcknowledgedAt: '2026-01-01T00:00:00.000Z' },
      sap: {
        systems: [
          { id: 'sys-dev', name: 'DEV', url: 'https://dev.example:44300', client: '100', user: 'ME', password: '••••' },
        ],
        activeId: 'sys-dev',
      },
    };
    const engine = await stubEngine({
      ...HEALTHY_ENGINE,
      '/api/settings': { body: settings },
      'PUT /api/settings': { body: settings },
      '/api/systems': { body: { systems: [] } },
      'POST /api/systems/connect': {
        delay_ms: 1000,
        narrate: [
          { phase: 'engine.relaunch', status: 'start', message: 'Relaunching the engine' },
          { phase: 'connheal.iteration', status: 'fail', message: 'Logon refused', detail: 'dev.example:44300' },
        ],
        body: { ok: false, error: 'SAP logon refused', diagClass: 'auth-rejected-401', iterations: 3 },
      },
    });
    await page.goto('/');
    await page.getByRole('button', { name: 'Continue without account' }).click();
    await openSection(page, null);

    await expect(form(page).getByText('(saved — re-type to replace)')).toBeVisible();
    await form(page).getByRole('button', { name: 'Connect', exact: true }).click();
    const overlay = page.getByRole('dialog', { name: 'Connecting to DEV' });
    await expect(overlay.getByRole('list', { name: 'Live log' }).getByRole('listitem')).toHaveText([
      "• Starting — following the bridge's live narration",
      '• Saving the system row https://dev.example:44300',
      '• Relaunching the engine',
      '✕ Logon refused dev.example:44300',
    ]);
    await expect(overlay.getByRole('alert')).toHaveText('SAP logon refused');
    await overlay.getByRole('button', { name: 'Close' }).click();

    const failure = form(page).getByRole('alert');
    await expect(failure).toContainText('SAP logon refused');
    await expect(failure).toContainText(
      'orvia self-healed 3× before this result (diagnosis: auth-rejected-401). If it repeats, download the diagnostic log below.',
    );
    const [saved] = engine.bodies('PUT', '/api/settings').map((body) => JSON.parse(body));
    expect(saved.sap).toMatchObject({ activeId: 'sys-dev', systems: [{ id: 'sys-dev', password: '••••' }] });
    const [connect] = engine.bodies('POST', '/api/systems/connect').map((body) => JSON.parse(body));
    expect(Object.keys(connect)).toEqual(['runId']);
  });
});
