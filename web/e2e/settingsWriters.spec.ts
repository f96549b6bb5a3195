import { type Page } from '@playwright/test';
import { stopClock } from './support/clock';
import { continueWithoutAccount, enterWithoutAccount } from './support/enterPage';
import { CLOUD_PROVIDER, HEALTHY_ENGINE, type StubEngine, type StubRoute, type StubRoutes } from './support/stubEngine';
import { expect, test, type StartStubEngine, type StubEngineOptions } from './support/stubTest';

// Nothing the user typed or saved is lost, against the stub engine (real HTTP): the settings
// document that the frame and the settings view both write, masked secrets, a chat's systems.

const MASK = 'sk-••••abcd';

const SETTINGS = {
  providers: [
    { ...CLOUD_PROVIDER, apiKey: MASK, customHeaders: [{ id: 'hdr-1', name: 'x-api-key', value: MASK, secret: true }] },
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
    'PUT /api/chats': { status: 204, store: 'chats' },
  };
}

type Saved = typeof SETTINGS & { ui: Record<string, unknown> };

async function start(page: Page, stubEngine: StartStubEngine, routes: StubRoutes, options?: StubEngineOptions) {
  const engine = await stubEngine(routes, options);
  await enterWithoutAccount(page);
  return engine;
}

const writes = (engine: StubEngine) => engine.bodies('PUT', '/api/settings').map((body) => JSON.parse(body) as Saved);
const rail = (page: Page, name: string) => page.getByRole('navigation').getByRole('button', { name, exact: true });
const nav = (page: Page, section: string) =>
  page.getByRole('navigation', { name: 'Settings sections' }).getByRole('button', { name: new RegExp(`^${section}`) });
/** Shows Settings at `section`. */
async function openSettings(page: Page, section: string): Promise<void> {
  await rail(page, 'Settings').click();
  await nav(page, section).click();
}

async function chooseCarbonAndSave(page: Page) {
  await nav(page, 'Appearance').click();
  await page.getByLabel('Theme').selectOption('carbon');
  await page.getByRole('button', { name: 'Save changes' }).click();
}

test('a save answered after the user left Settings reaches the frame and survives a rail collapse', async ({
  page,
  stubEngine,
}) => {
  const engine = await start(page, stubEngine, storingEngine(1200));
  await rail(page, 'Settings').click();
  await chooseCarbonAndSave(page);
  await rail(page, 'Skills').click();
  // The frame adopts the late answer, so the saved theme stays applied.
  await expect(page.locator('html')).toHaveAttribute('data-theme', 'carbon');
  await page.getByRole('button', { name: 'Collapse sidebar' }).click();
  await expect.poll(() => writes(engine).length).toBe(2);
  expect(writes(engine)[1].ui).toMatchObject({ theme: 'carbon', sidebarCollapsed: true });
});

test('a rail collapse made while Settings is open survives the next Save there', async ({ page, stubEngine }) => {
  const engine = await start(page, stubEngine, storingEngine());
  await rail(page, 'Settings').click();
  await page.getByRole('button', { name: 'Collapse sidebar' }).click();
  await expect.poll(() => writes(engine).length).toBe(1);
  await chooseCarbonAndSave(page);
  await expect(page.getByText('All changes saved')).toBeVisible();
  expect(writes(engine)).toHaveLength(2);
  expect(writes(engine)[1].ui).toMatchObject({ theme: 'carbon', sidebarCollapsed: true });
});

test('typing into a masked secret replaces it; an untouched one goes back masked', async ({ page, stubEngine }) => {
  const engine = await start(page, stubEngine, storingEngine());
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
  const [saved] = writes(engine);
  for (const [label, , read] of typed) expect(read(saved), label).toBe('sk-new');
  expect(saved.sap.systems[1].password).toBe(MASK);
});

test('a chat keeps a system that is offline now when another one is added', async ({ page, stubEngine }) => {
  const engine = await start(page, stubEngine, {
    ...storingEngine(),
    '/api/systems/status': {
      body: [
        { systemId: 'DEV', connected: true },
        { systemId: 'PRD', connected: false },
        { systemId: 'QA', connected: true },
      ],
    },
    '/api/chats': {
      store: 'chats',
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
    engine.bodies('PUT', '/api/chats').map((body) => JSON.parse(body).workspaces[0].chats[0].systemIds);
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
        await openSettings(page, 'SAP Connections');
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
    test(name, async ({ page, stubEngine }) => {
      const engine = await start(page, stubEngine, connectingEngine({ ok: false, error: 'logon refused' }));
      await connect(page);
      await expect.poll(() => writes(engine).length).toBe(1);
      await page.getByRole('button', { name: 'Collapse sidebar' }).click();
      await expect.poll(() => writes(engine).length).toBe(2);
      expect(writes(engine)[1].ui).toMatchObject({ sidebarCollapsed: true });
      expect(read(writes(engine)[1])).toEqual(expected);
    });
  }
});

test("a local model chosen in the chat survives a rail collapse and a new chat's start", async ({
  page,
  stubEngine,
}) => {
  const qwen = { id: 'mdl-qwen', name: 'Qwen 3 8B', url: 'qwen3:8b', ref: 'qwen3:8b', type: 'llm', engine: 'ollama' };
  const engine = await start(page, stubEngine, {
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
  await expect.poll(() => engine.bodies('PUT', '/api/local-llm')).toEqual(['{"activeModelRef":"qwen3:8b"}']);

  await page.getByRole('button', { name: '+ New chat' }).click();
  await expect(page.getByRole('region', { name: 'Workspaces and chats' }).getByRole('listitem')).toHaveCount(2);
  await expect(model).toContainText('Qwen 3 8B');
  await page.getByRole('button', { name: 'Collapse sidebar' }).click();
  await expect.poll(() => writes(engine).length).toBe(1);
  expect(writes(engine)[0]).toMatchObject({ localLlm: { activeModelRef: 'qwen3:8b' }, ui: { sidebarCollapsed: true } });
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
    test(name, async ({ page, stubEngine }) => {
      const engine = await start(page, stubEngine, connectingEngine({ ok: true, systemId: 'PRD' }));
      await rail(page, 'Settings').click();
      await providerName(page).fill('Cloud 2');
      await expect(page.getByText('Unsaved changes')).toBeVisible();
      await connect(page);
      await expect(providerName(page)).toHaveValue('Cloud 2');
      await expect(page.getByText('Unsaved changes')).toBeVisible();
      await expect(nav(page, 'AI Providers').getByRole('img', { name: 'unsaved changes' })).toBeVisible();
      expect(writes(engine).map((saved) => saved.providers[0].name)).not.toContain('Cloud 2');
    });
  }
});

// A system the engine stores itself: the discovered connect saves the row before it tries the logon.
const S4D = { id: 'S4D', name: 'S4D', url: 'https://s4d.example:44300', client: '100', user: 'dev', password: MASK };
const WITH_S4D = { ...SETTINGS, sap: { systems: [...SETTINGS.sap.systems, S4D], activeId: 'S4D' } };
const S4D_FOUND = {
  systems: [{ sid: 'S4D', description: 'S4D', url: S4D.url, urlValidated: true, urlResolution: 'well-known' }],
};
const progressOverlay = (page: Page) => page.getByRole('dialog', { name: /^Connecting to / });
const sapTable = (page: Page) => page.getByRole('table', { name: 'SAP systems' });

/** "Connect SAP" → the discovered S4D, logged on, then Finish. */
async function connectDiscovered(page: Page) {
  await page.getByRole('button', { name: 'Connect SAP' }).click();
  const wizard = page.getByRole('dialog', { name: 'New SAP Connection' });
  await wizard.getByRole('row', { name: /^S4D / }).dblclick();
  await wizard.getByRole('button', { name: 'Next >' }).click();
  await wizard.getByLabel('User').fill('dev');
  await wizard.getByLabel('Password').fill('pw-s4d');
  await wizard.getByRole('button', { name: 'Finish' }).click();
  return wizard;
}

/** The wizard closes by itself after a connect; after a failure the user closes the overlay and it. */
async function leaveWizard(page: Page, wizard: ReturnType<Page['getByRole']>, accepted: boolean) {
  if (!accepted) {
    await expect(wizard.getByRole('alert')).toBeVisible();
    await progressOverlay(page).getByRole('button', { name: 'Close' }).click();
    await page.keyboard.press('Escape');
  }
  await expect(wizard).toBeHidden();
}

/** Adds a system while Settings is open, on the engine the page talks to. */
type Add = (page: Page, engine: StubEngine) => Promise<void>;

test.describe('a system added elsewhere while Settings holds an unsaved row edit shows at once and is saved with it', () => {
  const adders: [string, StubRoutes, string, Add][] = [
    ...([true, false] as const).flatMap((accepted): [string, StubRoutes, string, Add][] => [
      [
        `the wizard's manual connect, ${accepted ? 'accepted' : 'refused'}`,
        connectingEngine(accepted ? { ok: true } : { ok: false, error: 'logon refused' }),
        'S4H',
        async (page) => leaveWizard(page, await connectByHand(page, 'pw-s4h'), accepted),
      ],
      [
        `the wizard's discovered connect, ${accepted ? 'accepted' : 'refused'}`,
        {
          ...connectingEngine({ ok: true }),
          // The first look is the import's when Settings opens, the next the wizard's.
          '/api/systems': { body: { systems: [] }, then: { body: S4D_FOUND } },
          'POST /api/systems/connect-discovered': {
            body: accepted ? { ok: true, systemId: 'S4D' } : { ok: false, error: 'logon refused' },
            stores: { 'PUT /api/settings': WITH_S4D },
          },
        },
        'S4D',
        async (page) => leaveWizard(page, await connectDiscovered(page), accepted),
      ],
    ]),
    [
      'the landscape import',
      { ...storingEngine(), '/api/systems': { body: S4D_FOUND, hold_until: 'GET /test/release-import' } },
      'S4D',
      async (_page, engine) => {
        await engine.send('GET', '/test/release-import');
      },
    ],
    [
      'the landscape import answered after the wizard stored a system',
      {
        ...connectingEngine({ ok: true }),
        // The first look is the import's, held; the wizard's finds nothing.
        '/api/systems': {
          body: S4D_FOUND,
          hold_until: 'GET /test/release-import',
          then: { body: { systems: [] } },
        },
      },
      'S4D',
      async (page, engine) => {
        await leaveWizard(page, await connectByHand(page, 'pw-s4h'), true);
        await expect(sapTable(page)).toContainText('S4H');
        await engine.send('GET', '/test/release-import');
        await expect(sapTable(page)).toContainText('S4D');
        await expect(sapTable(page)).toContainText('S4H');
        await expect.poll(() => savedSystem(writes(engine).at(-1), S4H_ID)?.name).toBe('S4H');
      },
    ],
  ];
  for (const [name, routes, added, add] of adders) {
    test(name, async ({ page, stubEngine }) => {
      const engine = await start(page, stubEngine, routes);
      await openSettings(page, 'SAP Connections');
      await page.getByLabel('Password', { exact: false }).fill('devpw');
      await add(page, engine);
      await expect(sapTable(page)).toContainText(added);
      await expect(page.getByLabel('Password', { exact: false })).toHaveValue('devpw');
      const save = page.getByRole('button', { name: 'Save changes' });
      // The import writes the whole working copy itself; the others leave the edit unsaved.
      if (await save.isEnabled()) {
        await save.click();
        await expect(page.getByText('All changes saved')).toBeVisible();
      }
      const saved = writes(engine).at(-1);
      expect(savedSystem(saved, 'DEV')?.password).toBe('devpw');
      expect(saved?.sap.systems.map((system) => system.name)).toContain(added);
      expect(saved?.sap.systems.map((system) => system.id)).toContain(saved?.sap.activeId);
    });
  }
});

test.describe('after every call that may change the settings document, whatever it answered, a rail collapse keeps what the engine holds', () => {
  const PERSONAS = ['reader', 'architect'].map((id) => ({
    id,
    displayName: id === 'reader' ? 'Read' : 'Architect',
    description: id,
    scopes: [],
    safetyLabel: id === 'reader' ? 'read-only' : 'guarded-write',
    readOnly: id === 'reader',
    guardedWrite: id !== 'reader',
  }));
  const state = HEALTHY_ENGINE['/api/state'].body as Record<string, unknown>;
  const qwen = { id: 'mdl-qwen', name: 'Qwen 3 8B', url: 'qwen3:8b', ref: 'qwen3:8b', type: 'llm', engine: 'ollama' };
  const base = {
    ...connectingEngine({ ok: true }),
    '/api/state': { body: { ...state, personas: PERSONAS } },
    'GET /api/settings': { body: { ...SETTINGS, models: [qwen] }, latest: 'PUT /api/settings' },
    '/api/models/installed': { body: { ok: true, available: true, models: [{ name: 'qwen3:8b' }] } },
  };

  type Call = {
    route: string;
    /** The document the engine holds after the call, and how the test finds what it changed. */
    engineDoc: Saved;
    read: (saved: Saved | undefined) => unknown;
    accepted: StubRoute;
    refused: StubRoute;
    act: (page: Page, accepted: boolean) => Promise<void>;
    routes?: StubRoutes;
  };
  const s4dRow = (saved: Saved | undefined) => savedSystem(saved, 'S4D')?.name;
  const connectAnswers = {
    accepted: { body: { ok: true, systemId: 'S4D' } },
    refused: { body: { ok: false, error: 'logon refused' } },
  };
  const leaveOverlay = async (page: Page, accepted: boolean) => {
    if (!accepted) await progressOverlay(page).getByRole('button', { name: 'Close' }).click();
    await expect(progressOverlay(page)).toBeHidden();
  };
  const CALLS: [string, Call][] = [
    [
      "the wizard's discovered connect",
      {
        route: 'POST /api/systems/connect-discovered',
        engineDoc: WITH_S4D as Saved,
        read: s4dRow,
        ...connectAnswers,
        act: async (page, accepted) => leaveWizard(page, await connectDiscovered(page), accepted),
        routes: { '/api/systems': { body: S4D_FOUND } },
      },
    ],
    [
      "the wizard's manual connect",
      {
        route: 'POST /api/systems/connect',
        engineDoc: WITH_S4D as Saved,
        read: s4dRow,
        ...connectAnswers,
        act: async (page, accepted) => leaveWizard(page, await connectByHand(page, 'pw-s4h'), accepted),
      },
    ],
    [
      "the SAP form's connect",
      {
        route: 'POST /api/systems/connect',
        engineDoc: WITH_S4D as Saved,
        read: s4dRow,
        ...connectAnswers,
        act: async (page, accepted) => {
          await openSettings(page, 'SAP Connections');
          await page.getByLabel('Password', { exact: false }).fill('devpw');
          await page.getByRole('button', { name: 'Connect', exact: true }).click();
          await leaveOverlay(page, accepted);
        },
      },
    ],
    [
      "a table row's connect",
      {
        route: 'POST /api/systems/connect-discovered',
        engineDoc: WITH_S4D as Saved,
        read: s4dRow,
        ...connectAnswers,
        act: async (page, accepted) => {
          await openSettings(page, 'SAP Connections');
          await page.getByRole('button', { name: 'Connect PRD' }).click();
          await leaveOverlay(page, accepted);
        },
      },
    ],
    [
      'the access-mode switch',
      {
        route: 'POST /api/persona',
        engineDoc: { ...SETTINGS, personaId: 'architect' } as Saved,
        read: (saved) => (saved as { personaId?: string } | undefined)?.personaId,
        accepted: { body: { ok: true } },
        refused: { status: 403, body: { error: 'persona locked' } },
        act: async (page, accepted) => {
          const access = page.getByRole('region', { name: 'System access' });
          await access.getByRole('button', { name: /^Architect/ }).click();
          if (accepted)
            await expect(access.getByRole('button', { name: /^Architect/ })).toHaveAttribute('aria-pressed', 'true');
          else await expect(access.getByRole('alert')).toBeVisible();
        },
      },
    ],
    [
      "the chat's local model choice",
      {
        route: 'PUT /api/local-llm',
        engineDoc: { ...SETTINGS, models: [qwen], localLlm: { activeModelRef: 'qwen3:8b' } } as Saved,
        read: (saved) => (saved as { localLlm?: { activeModelRef?: string } } | undefined)?.localLlm?.activeModelRef,
        accepted: { status: 204 },
        refused: { status: 400, body: { error: 'not an llm' } },
        act: async (page, accepted) => {
          const model = page.getByRole('button', { name: 'Model', exact: true });
          await model.click();
          await page.getByRole('option', { name: 'Qwen 3 8B' }).click();
          if (!accepted) await expect(page.getByText(/^Settings not saved: /)).toBeVisible();
        },
      },
    ],
  ];
  const OUTCOMES: [string, (call: Call) => StubRoute, boolean][] = [
    ['accepted', (call) => call.accepted, true],
    ['refused', (call) => call.refused, false],
    ['an engine error', () => ({ status: 500, body: { error: 'engine failed' } }), false],
    ['a dropped connection', () => ({ drop: true }), false],
  ];
  for (const [name, call] of CALLS) {
    for (const [outcome, answer, accepted] of OUTCOMES) {
      test(`${name}, ${outcome}`, async ({ page, stubEngine }) => {
        const engine = await start(page, stubEngine, {
          ...base,
          ...call.routes,
          [call.route]: { ...answer(call), stores: { 'PUT /api/settings': call.engineDoc } },
        });
        await call.act(page, accepted);
        const before = writes(engine).length;
        await page.getByRole('button', { name: 'Collapse sidebar' }).click();
        await expect.poll(() => writes(engine).length).toBe(before + 1);
        expect(writes(engine).at(-1)?.ui).toMatchObject({ sidebarCollapsed: true });
        expect(call.read(writes(engine).at(-1))).toEqual(call.read(call.engineDoc));
      });
    }
  }
});

test('a Save that fails after the user left Settings is told where the user is, and Settings shows the edit again', async ({
  page,
  stubEngine,
}) => {
  const engine = await start(page, stubEngine, {
    ...storingEngine(),
    // A store that keeps only what it accepted.
    'GET /api/settings': { body: SETTINGS, store: 'settings' },
    'PUT /api/settings': {
      status: 500,
      body: { error: 'disk full' },
      store: 'settings',
      hold_until: 'GET /test/release-save',
    },
  });
  await rail(page, 'Settings').click();
  await chooseCarbonAndSave(page);
  await rail(page, 'Skills').click();
  await engine.send('GET', '/test/release-save');
  await expect(page.getByText(/^Settings not saved: save settings: 500/)).toBeVisible();
  await openSettings(page, 'Appearance');
  await expect(page.getByLabel('Theme')).toHaveValue('carbon');
  await expect(page.getByText('Unsaved changes')).toBeVisible();
  await expect(nav(page, 'Appearance').getByRole('img', { name: 'unsaved changes' })).toBeVisible();
});

test.describe('a refused frame write returns its control to what the engine holds and says so', () => {
  const RELEASE_PATH = '/test/release-refusal';
  const RELEASE = `GET ${RELEASE_PATH}`;
  const qwen = { id: 'mdl-qwen', name: 'Qwen 3 8B', url: 'qwen3:8b', ref: 'qwen3:8b', type: 'llm', engine: 'ollama' };
  const runOptions = (page: Page) => page.getByRole('button', { name: /^Run options/ });
  const autoSkill = (page: Page) =>
    page.getByRole('dialog', { name: 'Run options' }).getByRole('checkbox', { name: /^Auto-select skill/ });
  const model = (page: Page) => page.getByRole('button', { name: 'Model', exact: true });
  const cases: [string, StubRoutes, (page: Page) => Promise<void>, (page: Page) => Promise<void>][] = [
    [
      "the rail's collapse",
      { 'PUT /api/settings': { status: 500, body: { error: 'disk full' }, store: 'settings', hold_until: RELEASE } },
      (page) => page.getByRole('button', { name: 'Collapse sidebar' }).click(),
      (page) => expect(page.locator('.app-shell')).toHaveAttribute('data-sidenav', 'expanded'),
    ],
    [
      "the chat's auto-select switch",
      { 'PUT /api/settings': { status: 500, body: { error: 'disk full' }, store: 'settings', hold_until: RELEASE } },
      async (page) => {
        await runOptions(page).click();
        await autoSkill(page).uncheck();
      },
      async (page) => {
        if (!(await autoSkill(page).isVisible())) await runOptions(page).click();
        await expect(autoSkill(page)).toBeChecked();
      },
    ],
    [
      "the chat's local model",
      { 'PUT /api/local-llm': { status: 500, body: { error: 'runtime gone' }, hold_until: RELEASE } },
      async (page) => {
        await model(page).click();
        await page.getByRole('option', { name: 'Qwen 3 8B' }).click();
      },
      (page) => expect(model(page)).not.toContainText('Qwen 3 8B'),
    ],
  ];
  for (const [name, refusal, change, engineHolds] of cases) {
    test(name, async ({ page, stubEngine }) => {
      const engine = await start(page, stubEngine, {
        ...storingEngine(),
        // A store that keeps only what it accepted.
        'GET /api/settings': { body: { ...SETTINGS, models: [qwen] }, store: 'settings' },
        '/api/models/installed': { body: { ok: true, available: true, models: [{ name: 'qwen3:8b' }] } },
        ...refusal,
      });
      // The refusal is held until the change has shown, so the change's own check sees it.
      await change(page);
      await engine.send('GET', RELEASE_PATH);
      await expect(page.getByText(/^Settings not saved: /)).toBeVisible();
      await engineHolds(page);
      // Page and engine agree after the next load.
      await page.reload();
      await continueWithoutAccount(page);
      await engineHolds(page);
    });
  }
});

test('two pages on one engine keep each other’s settings', async ({ page, context, stubEngine }) => {
  const other = await context.newPage();
  const engine = await start(page, stubEngine, storingEngine(), { pages: [page, other] });
  await enterWithoutAccount(other);
  // The other page has its Settings open, read before this page saves a theme.
  await rail(other, 'Settings').click();
  await expect(providerName(other)).toHaveValue('Cloud');
  await rail(page, 'Settings').click();
  await chooseCarbonAndSave(page);
  await expect(page.getByText('All changes saved')).toBeVisible();

  await providerName(other).fill('Cloud 2');
  await other.getByRole('button', { name: 'Save changes' }).click();
  await expect(other.getByText('All changes saved')).toBeVisible();
  expect(writes(engine).at(-1)).toMatchObject({ ui: { theme: 'carbon' }, providers: [{ name: 'Cloud 2' }] });
  await other.getByRole('button', { name: 'Collapse sidebar' }).click();
  await expect.poll(() => writes(engine).length).toBe(3);
  expect(writes(engine).at(-1)).toMatchObject({ ui: { theme: 'carbon', sidebarCollapsed: true } });
});

test.describe('a field put back to what was shown is no unsaved change', () => {
  const { theme: _saved, ...uiWithoutTheme } = SETTINGS.ui;
  const cases: [string, string, (page: Page, value: string) => Promise<void>, string, string][] = [
    [
      'the confidence threshold',
      'Chat',
      (page, value) => page.getByLabel(/^Auto-select confidence threshold/).fill(value),
      '0.75',
      '0.6',
    ],
    [
      'the theme',
      'Appearance',
      async (page, value) => {
        await page.getByLabel('Theme').selectOption(value);
      },
      'carbon',
      'paper-ink',
    ],
  ];
  for (const [name, section, set, other, shown] of cases) {
    test(name, async ({ page, stubEngine }) => {
      await start(page, stubEngine, {
        ...storingEngine(),
        'GET /api/settings': { body: { ...SETTINGS, ui: uiWithoutTheme }, latest: 'PUT /api/settings' },
      });
      await openSettings(page, section);
      await set(page, other);
      await expect(page.getByText('Unsaved changes')).toBeVisible();
      await set(page, shown);
      await expect(page.getByText('No pending changes')).toBeVisible();
      await expect(nav(page, section).getByRole('img', { name: 'unsaved changes' })).toHaveCount(0);
    });
  }
});

// The engine never answers the first settings write (a Save in Settings); later ones at once.
const FIRST_WRITE_HANGS: StubRoutes = {
  ...storingEngine(),
  'PUT /api/settings': {
    latest: 'PUT /api/settings',
    hold_until: 'GET /test/never',
    then: { latest: 'PUT /api/settings' },
  },
};
const settingsSign = (page: Page) => page.getByRole('status').filter({ hasText: 'Settings not saved yet — retrying' });

test.describe('a settings write that never answers shows a sign and asks before the page goes', () => {
  for (const [name, after] of [
    [
      'the sign shows after 10 s',
      async (page: Page) => {
        await expect(settingsSign(page)).toHaveCount(0);
        await page.clock.runFor(10_000);
        await expect(settingsSign(page)).toBeVisible();
      },
    ],
    [
      'a reload while it hangs asks first',
      async (page: Page) => {
        const questions: string[] = [];
        page.on('dialog', (dialog) => {
          questions.push(dialog.type());
          void dialog.dismiss();
        });
        void page.reload().catch(() => undefined);
        await expect.poll(() => questions).toEqual(['beforeunload']);
        await expect(page.getByRole('button', { name: 'Expand sidebar' })).toBeVisible();
      },
    ],
  ] as const) {
    test(name, async ({ page, stubEngine }) => {
      await page.clock.install();
      const engine = await start(page, stubEngine, FIRST_WRITE_HANGS);
      await rail(page, 'Settings').click();
      await expect(nav(page, 'Appearance')).toBeVisible();
      await stopClock(page);
      await chooseCarbonAndSave(page);
      await expect.poll(() => writes(engine).length).toBe(1);
      await rail(page, 'Skills').click();
      await page.getByRole('button', { name: 'Collapse sidebar' }).click();
      await after(page);
    });
  }
});
