import { type Page } from '@playwright/test';
import { HEALTHY_ENGINE, type StubEngine } from './support/stubEngine';
import { expect, test, type StartStubEngine } from './support/stubTest';

// The settings view in the built bundle: on the demo engine, and against the stub engine where
// the request the page sends matters.

async function openSettings(page: Page, address = '/?demo') {
  await page.goto(address);
  await page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name: 'Settings', exact: true }).click();
  await expect(page.getByRole('navigation', { name: 'Settings sections' })).toBeVisible();
}

const sections = (page: Page) => page.getByRole('navigation', { name: 'Settings sections' });
const saveBar = (page: Page) => page.locator('.settings-save-bar');
const shownPanel = (page: Page) => page.locator('.settings-panel:not([hidden])');

const field = (page: Page, label: string) => shownPanel(page).getByLabel(label, { exact: true });

async function showSection(page: Page, label: string) {
  await sections(page)
    .getByRole('button', { name: new RegExp(`^${label}`) })
    .click();
}

test.describe('on the demo engine', () => {
  test('sections, dirty marks and the save bar', async ({ page }) => {
    await openSettings(page);
    await expect(page.getByRole('heading', { name: 'Settings', level: 1 })).toBeVisible();
    await expect(sections(page).getByRole('button', { name: /^AI Providers/ })).toHaveAttribute('aria-current', 'page');
    await expect(saveBar(page)).toContainText('No pending changes');
    await expect(saveBar(page).getByRole('button', { name: 'Save changes' })).toBeDisabled();

    await field(page, 'Name').fill('Ollama (workstation)');
    await expect(
      sections(page)
        .getByRole('button', { name: /^AI Providers/ })
        .getByRole('img', { name: 'unsaved changes' }),
    ).toBeVisible();
    await expect(saveBar(page)).toContainText('Unsaved changes');

    await showSection(page, 'Developer');
    await shownPanel(page).getByRole('switch', { name: 'Developer Mode' }).check();
    await expect(sections(page).getByRole('img', { name: 'unsaved changes' })).toHaveCount(2);

    await saveBar(page).getByRole('button', { name: 'Discard' }).click();
    await expect(saveBar(page)).toContainText('No pending changes');
    await expect(sections(page).getByRole('img', { name: 'unsaved changes' })).toHaveCount(0);
    await expect(shownPanel(page).getByRole('switch', { name: 'Developer Mode' })).not.toBeChecked();
  });

  test('a typed key is saved and never shown in the clear', async ({ page }) => {
    const logged: string[] = [];
    page.on('console', (message) => logged.push(message.text()));
    await openSettings(page);
    await field(page, 'Active provider').selectOption({ label: 'OpenAI (cloud)' });
    const key = shownPanel(page).getByLabel(/^API key/);
    await expect(key).toHaveValue('••••');
    await expect(key).toHaveAttribute('type', 'password');
    await expect(page.getByText('(saved — re-type to replace)')).toBeVisible();

    await key.fill('sk-typed-by-hand-1234');
    await expect(page.getByText('(saved — re-type to replace)')).toHaveCount(0);
    await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
    await expect(saveBar(page)).toContainText('All changes saved');
    await expect(key).toHaveValue('••••');

    await showSection(page, 'Chat');
    await showSection(page, 'AI Providers');
    await expect(key).toHaveValue('••••');
    const values = await page
      .locator('input')
      .evaluateAll((inputs) => inputs.map((i) => (i as HTMLInputElement).value));
    expect(values.join('\n')).not.toContain('sk-typed-by-hand');
    expect(await page.content()).not.toContain('sk-typed-by-hand');
    expect(logged.join('\n')).not.toContain('sk-typed-by-hand');
  });

  test('a new provider discovers its models', async ({ page }) => {
    await openSettings(page);
    await page.getByRole('button', { name: '+ Add provider' }).click();
    await expect(field(page, 'Name')).toHaveValue('New provider');
    await field(page, 'Base URL').fill('http://localhost:1234/v1');
    await page.getByRole('textbox', { name: 'Model' }).fill('codestral:22b');
    await page.getByRole('button', { name: 'Discover models' }).click();
    await expect(page.getByText('Connected — found 3 models.')).toBeVisible();
    const model = page.getByRole('combobox', { name: 'Model' });
    await expect(model).toHaveValue('codestral:22b');
    await expect(model.getByRole('option')).toHaveText(['mistral:7b', 'mistral-nemo:12b', 'codestral:22b', 'Custom…']);

    await field(page, 'Base URL').fill('');
    await page.getByRole('button', { name: 'Discover models' }).click();
    await expect(page.getByRole('alert')).toHaveText('base URL is required');
    await expect(model.getByRole('option')).toHaveCount(4);
  });

  test('local models download, become active and are deleted', async ({ page }) => {
    await openSettings(page);
    await showSection(page, 'Models');
    const panel = shownPanel(page);
    const row = (name: string) => panel.getByRole('row', { name: new RegExp(name) });
    await expect(row('LightOnOCR').getByText('Installed · active')).toBeVisible();
    await expect(row('Mistral 7B').getByText('Not installed')).toBeVisible();

    await row('Mistral 7B').getByRole('button', { name: 'Download' }).click();
    await expect(panel.getByText('mistral:7b downloaded.')).toBeVisible();
    await expect(row('Mistral 7B').getByText('Installed', { exact: true })).toBeVisible();

    await row('Mistral 7B').getByRole('radio').check();
    await expect(row('Mistral 7B').getByText('Installed · active')).toBeVisible();
    await expect(row('Llama 3.2 1B').getByRole('radio')).not.toBeChecked();
    await expect(
      sections(page)
        .getByRole('button', { name: /^Models/ })
        .getByRole('img', { name: 'unsaved changes' }),
    ).toBeVisible();

    await row('Mistral 7B').getByRole('button', { name: 'Delete' }).click();
    await row('Mistral 7B').getByRole('button', { name: 'Confirm delete' }).click();
    await expect(panel.getByText('mistral:7b removed.')).toBeVisible();
    await expect(row('Mistral 7B')).toHaveCount(0);

    await panel.getByLabel('Display name').fill('GLM OCR');
    await panel.getByLabel('Hugging Face URL or model name').fill('https://huggingface.co/org/glm-ocr-gguf:Q4_K_M?x=1');
    await expect(panel.getByText('hf.co/org/glm-ocr-gguf:Q4_K_M')).toBeVisible();
    await panel.getByRole('button', { name: 'Add model' }).click();
    await expect(panel.getByText('Added GLM OCR. Save to keep.')).toBeVisible();
    await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
    await expect(saveBar(page)).toContainText('All changes saved');
    await expect(row('GLM OCR').getByText('Not installed')).toBeVisible();
  });
});

test('in a narrow window a wide table scrolls inside its group and the text beside it stays readable', async ({
  page,
}) => {
  await openSettings(page);
  await page.setViewportSize({ width: 800, height: 700 });
  for (const [section, control] of [
    ['SAP Connections', 'Connect via wizard…'],
    ['Models', 'Add model'],
  ] as const) {
    await showSection(page, section);
    await expect(shownPanel(page).locator('.settings-group > p').first()).toBeInViewport({ ratio: 1 });
    await expect(shownPanel(page).getByRole('button', { name: control })).toBeInViewport({ ratio: 1 });
  }
});

test.describe('against the stub engine', () => {
  const SAVED = {
    providers: [
      {
        id: 'prov-x',
        name: 'Cloud',
        providerType: 'openai',
        baseUrl: 'https://api.openai.com/v1',
        apiKey: '••••',
        model: 'gpt-4o-mini',
      },
    ],
    activeProviderId: 'prov-x',
    ui: { legalAcknowledgedAt: '2026-01-01T00:00:00.000Z' },
  };

  async function openOnStub(page: Page, stubEngine: StartStubEngine, save: { status?: number; body?: unknown }) {
    const engine = await stubEngine({
      ...HEALTHY_ENGINE,
      'GET /api/settings': { body: SAVED },
      'PUT /api/settings': save,
    });
    await page.goto('/');
    await page.getByRole('button', { name: 'Continue without account' }).click();
    await page
      .getByRole('navigation', { name: 'Main' })
      .getByRole('button', { name: /^Settings/ })
      .click();
    await expect(field(page, 'Name')).toHaveValue('Cloud');
    return engine;
  }

  const savedBodies = (stub: StubEngine): unknown[] =>
    stub.bodies('PUT', '/api/settings').map((body) => JSON.parse(body));

  test('an untouched masked key is sent back as received', async ({ page, stubEngine }) => {
    const engine = await openOnStub(page, stubEngine, {
      body: { ...SAVED, providers: [{ ...SAVED.providers[0], name: 'Cloud EU' }] },
    });
    await field(page, 'Name').fill('Cloud EU');
    await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
    await expect(saveBar(page)).toContainText('All changes saved');
    const bodies = savedBodies(engine);
    expect(bodies).toHaveLength(1);
    expect(bodies[0]).toMatchObject({ providers: [{ id: 'prov-x', name: 'Cloud EU', apiKey: '••••' }] });
  });

  test('a refused save keeps the edit and says why', async ({ page, stubEngine }) => {
    await openOnStub(page, stubEngine, { status: 500, body: { error: 'settings file is read-only' } });
    await field(page, 'Name').fill('Cloud EU');
    await saveBar(page).getByRole('button', { name: 'Save changes' }).click();
    await expect(saveBar(page).getByRole('alert')).toHaveText(/^save failed: save settings: 500/);
    await expect(field(page, 'Name')).toHaveValue('Cloud EU');
    await expect(saveBar(page).getByRole('button', { name: 'Save changes' })).toBeEnabled();
  });
});
