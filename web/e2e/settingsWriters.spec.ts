import { expect, test, type Page } from '@playwright/test';
import { HEALTHY_ENGINE, pointPageAt, startStubEngine, type StubEngine, type StubRoutes } from './support/stubEngine';

// Nothing the user typed or saved is lost, against the stub engine (real HTTP): the settings
// document that the frame and the settings view both write, masked secrets, a chat's systems.

let engine: StubEngine | undefined;
test.afterEach(() => {
  engine?.stop();
  engine = undefined;
});

const MASK = 'sk-••••abcd';

const SETTINGS = {
  providers: [
    {
      id: 'p',
      name: 'Cloud',
      providerType: 'openai',
      baseUrl: 'https://llm.example/v1',
      apiKey: MASK,
      model: 'gpt-4o-mini',
      customHeaders: [{ id: 'hdr-1', name: 'x-api-key', value: MASK, secret: true }],
    },
  ],
  activeProviderId: 'p',
  connectors: [{ id: 'conn-1', name: 'Jira', kind: 'native', type: 'jira', token: MASK, enabled: true }],
  sap: {
    systems: [
      { id: 'DEV', name: 'DEV', url: 'https://dev.example:44300', client: '100', user: 'U', password: MASK },
      { id: 'PRD', name: 'PRD', url: 'https://prd.example:44300', client: '100', user: 'U', password: MASK },
      { id: 'QA', name: 'QA', url: 'https://qa.example:44300', client: '100', user: 'U', password: MASK },
    ],
    activeId: 'DEV',
  },
  ui: { theme: 'paper-ink', legalAcknowledgedAt: '2026-01-01T00:00:00.000Z' },
};

/** An engine that stores every settings write and reads it back, answering writes after `delayMs`. */
function storingEngine(delayMs = 0): StubRoutes {
  return {
    ...HEALTHY_ENGINE,
    'GET /api/settings': { body: SETTINGS, latest: 'PUT /api/settings' },
    'PUT /api/settings': { latest: 'PUT /api/settings', delay_ms: delayMs },
    'PUT /api/chats': { status: 204 },
  };
}

type Saved = typeof SETTINGS & { ui: Record<string, unknown> };

async function start(page: Page, routes: StubRoutes) {
  engine = await startStubEngine(routes);
  await pointPageAt(page, engine);
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();
}

const writes = () => (engine?.bodies('PUT', '/api/settings') ?? []).map((body) => JSON.parse(body) as Saved);
const rail = (page: Page, name: string) => page.getByRole('navigation').getByRole('button', { name, exact: true });
const nav = (page: Page, section: string) =>
  page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: new RegExp(`^${section}`) });

async function chooseCarbonAndSave(page: Page) {
  await nav(page, 'Appearance').click();
  await page.getByLabel('Theme').selectOption('carbon');
  await page.getByRole('button', { name: 'Save changes' }).click();
}

test('a save answered after the user left Settings reaches the frame and survives a rail collapse', async ({
  page,
}) => {
  await start(page, storingEngine(1200));
  await rail(page, 'Settings').click();
  await chooseCarbonAndSave(page);
  await rail(page, 'Skills').click();
  // The frame adopts the late answer, so the saved theme stays applied.
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'carbon');
  await page.getByRole('button', { name: 'Collapse sidebar' }).click();
  await expect.poll(() => writes().length).toBe(2);
  expect(writes()[1].ui).toMatchObject({ theme: 'carbon', sidebarCollapsed: true });
});

test('a rail collapse made while Settings is open survives the next Save there', async ({ page }) => {
  await start(page, storingEngine());
  await rail(page, 'Settings').click();
  await page.getByRole('button', { name: 'Collapse sidebar' }).click();
  await expect.poll(() => writes().length).toBe(1);
  await chooseCarbonAndSave(page);
  await expect(page.getByText('All changes saved')).toBeVisible();
  expect(writes()).toHaveLength(2);
  expect(writes()[1].ui).toMatchObject({ theme: 'carbon', sidebarCollapsed: true });
});

test('typing into a masked secret replaces it; an untouched one goes back masked', async ({ page }) => {
  await start(page, storingEngine());
  await rail(page, 'Settings').click();
  const typed: [string, () => Promise<void>, (saved: Saved) => unknown][] = [
    ['API key', async () => {}, (s) => s.providers[0].apiKey],
    [
      'Header value',
      () => page.getByText('Advanced', { exact: true }).click(),
      (s) => s.providers[0].customHeaders[0].value,
    ],
    ['Token / API key', () => nav(page, 'Connectors').click(), (s) => s.connectors[0].token],
    ['Password', () => nav(page, 'SAP Connections').click(), (s) => s.sap.systems[0].password],
  ];
  for (const [label, reach] of typed) {
    await reach();
    const field = page.getByLabel(label, { exact: false }).first();
    await field.click();
    await field.pressSequentially('sk-new');
  }
  await page.getByRole('button', { name: 'Save changes' }).click();
  await expect(page.getByText('All changes saved')).toBeVisible();
  const [saved] = writes();
  for (const [label, , read] of typed) expect(read(saved), label).toBe('sk-new');
  expect(saved.sap.systems[1].password).toBe(MASK);
});

test('a chat keeps a system that is offline now when another one is added', async ({ page }) => {
  await start(page, {
    ...storingEngine(),
    '/api/systems/status': {
      body: [
        { systemId: 'DEV', connected: true },
        { systemId: 'PRD', connected: false },
        { systemId: 'QA', connected: true },
      ],
    },
    '/api/chats': {
      body: {
        workspaces: [
          {
            id: 'ws-a',
            name: 'Workspace',
            chats: [{ id: 'chat-a', title: 'Chat', turns: [], systemIds: ['DEV', 'PRD'] }],
          },
        ],
        activeWorkspaceId: 'ws-a',
        activeChatId: 'chat-a',
      },
    },
  });
  await page.getByRole('button', { name: /^Attach SAP systems — DEV/ }).click();
  await page.getByRole('dialog', { name: 'Attach SAP systems' }).getByRole('checkbox', { name: /QA/ }).check();
  const stored = () =>
    (engine?.bodies('PUT', '/api/chats') ?? []).map((body) => JSON.parse(body).workspaces[0].chats[0].systemIds);
  await expect.poll(() => stored().at(-1)).toEqual(['DEV', 'PRD', 'QA']);
});

// Every writer of the settings document goes through the frame's one store, so the frame's next
// write never sends an older document back over what a connect or the chat stored.

/** The stub answers a connect of either kind with `answer`, and has no landscape to offer. */
function connectingEngine(answer: { ok: boolean; error?: string; systemId?: string }): StubRoutes {
  return {
    ...storingEngine(),
    '/api/systems': { body: { systems: [] } },
    'POST /api/systems/resolve-url': { body: { ok: false } },
    'POST /api/systems/connect': { body: answer },
    'POST /api/systems/connect-discovered': { body: answer },
  };
}

/** "Connect SAP" → a new system by hand, logged on with a user and `password`, then Finish. */
async function connectByHand(page: Page, password: string) {
  await page.getByRole('button', { name: 'Connect SAP' }).click();
  const wizard = page.getByRole('dialog', { name: 'New SAP Connection' });
  await wizard.getByRole('button', { name: 'new system connection' }).click();
  await wizard.getByLabel('System ID').fill('S4H');
  await wizard.getByLabel('Application Server').fill('https://s4h.example.com');
  await wizard.getByRole('button', { name: 'Next >' }).click();
  await wizard.getByLabel('User').fill('dev');
  await wizard.getByLabel('Password').fill(password);
  await wizard.getByRole('button', { name: 'Finish' }).click();
  return wizard;
}

const providerName = (page: Page) =>
  page.getByRole('region', { name: 'AI Providers' }).getByLabel('Name', { exact: true });
const savedSystem = (saved: Saved | undefined, id: string) => saved?.sap.systems.find((system) => system.id === id);
const S4H_ID = 'sys-s4h-https://s4h.example.com';

test.describe('a refused SAP connect keeps the system it saved through the next rail collapse', () => {
  const cases: [string, (page: Page) => Promise<void>, (saved: Saved | undefined) => unknown, unknown][] = [
    [
      "the wizard's manual connect",
      async (page) => {
        const wizard = await connectByHand(page, 'pw-s4h');
        await expect(wizard.getByRole('alert')).toHaveText('logon refused');
        await page.getByRole('button', { name: 'Close' }).click();
        await page.keyboard.press('Escape');
        await expect(wizard).toBeHidden();
      },
      (saved) => savedSystem(saved, S4H_ID),
      expect.objectContaining({ name: 'S4H', user: 'dev', password: 'pw-s4h' }),
    ],
    [
      "the SAP form's connect",
      async (page) => {
        await rail(page, 'Settings').click();
        await nav(page, 'SAP Connections').click();
        await page.getByLabel('Password', { exact: false }).fill('devpw');
        await page.getByRole('button', { name: 'Connect', exact: true }).click();
        await expect(page.getByRole('dialog', { name: 'Connecting to DEV' })).toContainText('logon refused');
        await page.getByRole('button', { name: 'Close' }).click();
        await expect(page.getByLabel('Password', { exact: false })).toHaveValue('devpw');
      },
      (saved) => savedSystem(saved, 'DEV')?.password,
      'devpw',
    ],
  ];
  for (const [name, connect, read, expected] of cases) {
    test(name, async ({ page }) => {
      await start(page, connectingEngine({ ok: false, error: 'logon refused' }));
      await connect(page);
      await expect.poll(() => writes().length).toBe(1);
      await page.getByRole('button', { name: 'Collapse sidebar' }).click();
      await expect.poll(() => writes().length).toBe(2);
      expect(writes()[1].ui).toMatchObject({ sidebarCollapsed: true });
      expect(read(writes()[1])).toEqual(expected);
    });
  }
});

test("a local model chosen in the chat survives a rail collapse and a new chat's start", async ({ page }) => {
  const qwen = { id: 'mdl-qwen', name: 'Qwen 3 8B', url: 'qwen3:8b', ref: 'qwen3:8b', type: 'llm', engine: 'ollama' };
  await start(page, {
    ...storingEngine(),
    'GET /api/settings': { body: { ...SETTINGS, models: [qwen] }, latest: 'PUT /api/settings' },
    '/api/models/installed': { body: { ok: true, available: true, models: [{ name: 'qwen3:8b' }] } },
    // The engine keeps the choice in its settings document.
    'PUT /api/local-llm': {
      status: 204,
      stores: { 'PUT /api/settings': { ...SETTINGS, models: [qwen], localLlm: { activeModelRef: 'qwen3:8b' } } },
    },
  });
  const model = page.getByRole('button', { name: 'Model', exact: true });
  await model.click();
  await page.getByRole('option', { name: 'Qwen 3 8B' }).click();
  await expect(model).toContainText('Qwen 3 8B');
  await expect.poll(() => engine?.bodies('PUT', '/api/local-llm')).toEqual(['{"activeModelRef":"qwen3:8b"}']);

  await page.getByRole('button', { name: '+ New chat' }).click();
  await expect(page.getByRole('region', { name: 'Workspaces and chats' }).getByRole('listitem')).toHaveCount(2);
  await expect(model).toContainText('Qwen 3 8B');
  await page.getByRole('button', { name: 'Collapse sidebar' }).click();
  await expect.poll(() => writes().length).toBe(1);
  expect(writes()[0]).toMatchObject({ localLlm: { activeModelRef: 'qwen3:8b' }, ui: { sidebarCollapsed: true } });
});

test.describe('a connect made while Settings holds an unsaved edit keeps the edit, still unsaved', () => {
  const cases: [string, (page: Page) => Promise<void>][] = [
    [
      'the wizard from the top bar',
      async (page) => {
        const wizard = await connectByHand(page, 'pw-s4h');
        await expect(wizard).toBeHidden();
        // The view's copy holds the new row once the connect's document reached it.
        await nav(page, 'SAP Connections').click();
        await expect(page.getByRole('table', { name: 'SAP systems' })).toContainText('S4H');
        await nav(page, 'AI Providers').click();
      },
    ],
    [
      "a table row's connect from discovery",
      async (page) => {
        await nav(page, 'SAP Connections').click();
        await page.getByRole('button', { name: 'Connect PRD' }).click();
        await expect(page.getByRole('button', { name: 'Connected' })).toBeVisible();
        await nav(page, 'AI Providers').click();
      },
    ],
  ];
  for (const [name, connect] of cases) {
    test(name, async ({ page }) => {
      await start(page, connectingEngine({ ok: true, systemId: 'PRD' }));
      await rail(page, 'Settings').click();
      await providerName(page).fill('Cloud 2');
      await expect(page.getByText('Unsaved changes')).toBeVisible();
      await connect(page);
      await expect(providerName(page)).toHaveValue('Cloud 2');
      await expect(page.getByText('Unsaved changes')).toBeVisible();
      await expect(nav(page, 'AI Providers').getByRole('img', { name: 'unsaved changes' })).toBeVisible();
      expect(writes().map((saved) => saved.providers[0].name)).not.toContain('Cloud 2');
    });
  }
});
