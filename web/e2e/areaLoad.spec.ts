import { type Locator, type Page, type Route } from '@playwright/test';
import { laterChunks } from '../scripts/builtFiles.mjs';
import { continueWithoutAccount } from './support/enterPage';
import { sapWizard, typeLogonTo } from './support/sapWizard';
import { HEALTHY_ENGINE, type StubEngine, type StubRoutes } from './support/stubEngine';
import { expect, test, type StartStubEngine } from './support/stubTest';

// Areas whose code comes after the start, when that code cannot be had for a while (the engine
// restarting under the page) or is slow to come: the views and dialogs answer in their own place
// and work once the code answers again, without a reload.

type Answer = 'abort' | 'hold' | 'pass';

/** Answers the requests of one chunk's script and stylesheet as the test says. */
async function chunkGate(page: Page, chunk: string, answer: Answer) {
  const gate = { answer, requests: 0, held: [] as Route[] };
  await page.route(new RegExp(`/assets/${chunk}-[^/]*\\.(js|css)$`), (route) => {
    gate.requests += 1;
    if (gate.answer === 'abort') return route.abort();
    if (gate.answer === 'hold') return void gate.held.push(route);
    return route.continue();
  });
  return {
    requested: () => expect.poll(() => gate.requests).toBeGreaterThan(0),
    requests: () => gate.requests,
    heldCount: () => gate.held.length,
    /** From now on every request is answered, the held ones first. */
    open: async () => {
      gate.answer = 'pass';
      await Promise.all(gate.held.splice(0).map((route) => route.continue()));
    },
  };
}

async function openDemo(page: Page) {
  await page.goto('/?demo');
  await expect(page.locator('.readiness-badge')).toHaveText('Engine ready');
}

const palette = (page: Page) => page.getByRole('dialog', { name: 'Command palette' });
const viewFrame = (page: Page) => page.locator('.view-frame');
const railItem = (page: Page, name: string) => page.locator('.side-nav').getByRole('button', { name, exact: true });

async function box(locator: Locator) {
  const found = await locator.boundingBox();
  if (!found) throw new Error('element is not drawn');
  return found;
}

/** The top bar's and the body's boxes: what a panel drawn in the page flow would move. */
const frameLayout = async (page: Page) => [await box(page.locator('.top-bar')), await box(page.locator('.app-body'))];

async function expectOnlyInside(page: Page, dialog: Locator, text: string) {
  await expect(dialog.getByText(text)).toBeVisible();
  const panel = await box(dialog);
  const shown = page.getByText(text);
  await expect(shown).toHaveCount(1);
  const inner = await box(shown);
  expect(inner.x).toBeGreaterThanOrEqual(panel.x);
  expect(inner.y).toBeGreaterThanOrEqual(panel.y);
  expect(inner.x + inner.width).toBeLessThanOrEqual(panel.x + panel.width);
  expect(inner.y + inner.height).toBeLessThanOrEqual(panel.y + panel.height);
}

test.describe('code that could not be loaded', () => {
  test('a view offers to try again; the palette and the wizard work again without a reload', async ({ page }) => {
    const later = await chunkGate(page, 'laterAreas', 'abort');
    await openDemo(page);
    await later.requested();

    await railItem(page, 'Skills').click();
    await expect(viewFrame(page).getByRole('alert')).toHaveText(/Skills could not be loaded\./);
    await page.keyboard.press('Control+k');
    await expect(palette(page).getByText('Command palette could not be loaded.')).toBeVisible();
    await page.keyboard.press('Escape');
    await page.getByRole('button', { name: 'Connect SAP' }).click();
    await expect(sapWizard(page).getByText('New SAP Connection could not be loaded.')).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(sapWizard(page)).toBeHidden();
    // No internal address anywhere.
    await expect(page.locator('body')).not.toContainText('http');

    await later.open();
    await viewFrame(page).getByRole('button', { name: 'Try again' }).click();
    await expect(viewFrame(page).getByRole('heading', { name: 'Skills', exact: true })).toBeVisible();

    // Each of them asks again on its next opening.
    await page.keyboard.press('Control+k');
    await expect(palette(page).getByRole('combobox', { name: 'Search commands' })).toBeFocused();
    await page.keyboard.type('open settings');
    await page.keyboard.press('Enter');
    await expect(viewFrame(page).getByRole('heading', { name: 'Settings' })).toBeVisible();
    await page.getByRole('button', { name: 'Connect SAP' }).click();
    await expect(sapWizard(page).getByRole('button', { name: 'new system connection' })).toBeVisible();
  });

  test('a failed dialog shows it inside its own frame, nowhere else, and loads on "Try again"', async ({ page }) => {
    const later = await chunkGate(page, 'laterAreas', 'abort');
    await openDemo(page);
    await later.requested();
    const layout = await frameLayout(page);

    await page.keyboard.press('Control+k');
    await expectOnlyInside(page, palette(page), 'Command palette could not be loaded.');
    expect(await frameLayout(page)).toEqual(layout);
    await page.keyboard.press('Escape');

    await page.getByRole('button', { name: 'Connect SAP' }).click();
    await expectOnlyInside(page, sapWizard(page), 'New SAP Connection could not be loaded.');
    expect(await frameLayout(page)).toEqual(layout);

    await later.open();
    await sapWizard(page).getByRole('button', { name: 'Try again' }).click();
    await expect(sapWizard(page).getByRole('button', { name: 'new system connection' })).toBeVisible();
    await page.keyboard.press('Escape');
    await expect(sapWizard(page)).toBeHidden();
    expect(await frameLayout(page)).toEqual(layout);
  });

  test('icons whose glyphs could not be loaded keep their places, and all are drawn once a new one loads them', async ({
    page,
  }) => {
    const glyphs = await chunkGate(page, 'laterGlyphs', 'abort');
    await openDemo(page);
    await glyphs.requested();
    const send = page.locator('.composer-send svg');
    const add = page.getByRole('button', { name: 'Add to chat' });
    await expect(send).toHaveAttribute('width', '16');
    await expect(send).not.toHaveClass(/lucide/);
    await expect(add.locator('svg')).not.toHaveClass(/lucide/);
    // A rail row, which nothing below draws again.
    const rename = page
      .locator('.side-nav')
      .getByRole('button', { name: /^Rename chat / })
      .first()
      .locator('svg');
    await expect(rename).not.toHaveClass(/lucide/);
    const places = [await box(page.locator('.composer-send')), await box(add)];
    // The frame's own glyphs came with the first screen.
    await expect(page.locator('.readiness-badge svg')).toHaveClass(/lucide/);

    await glyphs.open();
    await add.click();
    await expect(page.getByRole('dialog', { name: 'Add to chat' }).locator('svg.lucide-paperclip')).toBeVisible();
    await expect(send).toHaveClass(/lucide-arrow-up/);
    await expect(add.locator('svg')).toHaveClass(/lucide-plus/);
    await expect(rename).toHaveClass(/lucide-pencil/);
    expect([await box(page.locator('.composer-send')), await box(add)]).toEqual(places);
  });

  test("the chat view and the rail's chat list come back once the chat code answers", async ({ page }) => {
    const conversation = await chunkGate(page, 'conversation', 'abort');
    await page.goto('/?demo');
    await expect(viewFrame(page).getByRole('alert')).toHaveText(/Chat could not be loaded\./);
    const layout = await frameLayout(page);
    await expect(page.locator('.side-nav')).not.toContainText('could not');

    await conversation.open();
    await viewFrame(page).getByRole('button', { name: 'Try again' }).click();
    await expect(page.getByRole('textbox', { name: 'Message the assistant' })).toBeVisible();
    await expect(page.locator('.side-nav').getByRole('button', { name: '+ New chat' })).toBeVisible();
    expect((await frameLayout(page))[0]).toEqual(layout[0]);
  });
});

test("Ctrl+K while the palette's code is still on its way opens the palette's frame at once", async ({ page }) => {
  const later = await chunkGate(page, 'laterAreas', 'hold');
  await openDemo(page);
  await later.requested();

  await page.keyboard.press('Control+k');
  await expect(palette(page).getByRole('status')).toHaveText('Loading…');
  expect(later.heldCount()).toBeGreaterThan(0);

  await later.open();
  await expect(palette(page).getByRole('combobox', { name: 'Search commands' })).toBeFocused();
});

/** A piece inside a view whose code comes on its first showing. */
interface InnerPiece {
  piece: string;
  chunk: string;
  /** Brings the piece on screen; returns its place and what else of its view must stay. */
  show(page: Page): Promise<{ place: Locator; rest: Locator[] }>;
  /** Shows the piece drawn. */
  drawn(place: Locator): Promise<void>;
}

const mainNav = (page: Page, name: string) =>
  page.getByRole('navigation', { name: 'Main' }).getByRole('button', { name, exact: true });

const INNER_PIECES: InnerPiece[] = [
  {
    piece: 'Canvas',
    chunk: 'FlowCanvasEditor',
    show: async (page) => {
      await openDemo(page);
      await mainNav(page, 'Flow').click();
      await page.getByRole('button', { name: '+ New Flow' }).click();
      return {
        place: page.getByRole('tabpanel'),
        rest: [page.getByRole('tab', { name: 'Runs' }), page.getByRole('button', { name: '+ New Flow' })],
      };
    },
    drawn: (place) => expect(place.getByRole('region', { name: 'Flow canvas surface' })).toBeVisible(),
  },
  {
    piece: 'Graph',
    chunk: 'GraphRunCanvas',
    show: async (page) => {
      await openDemo(page);
      const composer = page.getByRole('textbox', { name: 'Message the assistant' });
      await composer.fill('/graph find the pricing owner');
      await composer.press('Enter');
      const strip = page.getByRole('region', { name: 'Dynamic agent graph run' });
      await expect(strip.getByRole('status')).toHaveText('Done — completed');
      await strip.getByRole('button', { name: 'Show graph' }).click();
      return { place: page.locator('#graph-canvas-graph-demo-0001'), rest: [strip, composer] };
    },
    drawn: (place) => expect(place.locator('.react-flow__node')).toHaveCount(3),
  },
  {
    piece: 'Mind graph',
    chunk: 'MindGraphCanvas',
    show: async (page) => {
      await openDemo(page);
      await mainNav(page, 'Mind').click();
      await page.getByRole('tablist', { name: 'Mind sections' }).getByRole('tab', { name: 'Graph' }).click();
      return {
        place: page.getByRole('region', { name: 'Mind graph canvas' }),
        rest: [page.getByRole('textbox', { name: 'Focus on an entity id' }), page.getByText('30 nodes · 49 links')],
      };
    },
    drawn: (place) =>
      expect(
        place.getByRole('img', { name: 'Semantic graph of SAP entities the assistant has touched' }),
      ).toBeVisible(),
  },
];

test.describe('a piece inside a view whose code could not be loaded', () => {
  for (const { piece, chunk, show, drawn } of INNER_PIECES) {
    test(`${piece}: its place offers to try again, the view stays, and it is drawn after it`, async ({ page }) => {
      const gate = await chunkGate(page, chunk, 'abort');
      const { place, rest } = await show(page);
      await gate.requested();
      await expect(place.getByRole('alert')).toHaveText(new RegExp(`^${piece} could not be loaded\\.`));
      for (const part of rest) await expect(part).toBeVisible();
      await expect(page.locator('body')).not.toContainText('unavailable');
      // Without a reload: what the page holds in memory stays.
      await page.evaluate(() => Object.assign(window, { __sameDocument: true }));

      await gate.open();
      await place.getByRole('button', { name: 'Try again' }).click();
      await drawn(place);
      for (const part of rest) await expect(part).toBeVisible();
      expect(await page.evaluate(() => '__sameDocument' in window)).toBe(true);
    });
  }
});

test('the connect progress overlay offers to try again in its own place, and shows the run after it', async ({
  page,
  stubEngine,
}) => {
  await stubEngine({
    ...HEALTHY_ENGINE,
    '/api/systems': {
      body: {
        systems: [{ sid: 'GRP', description: 'Group entry', url: 'https://grp.example.com:44300', urlValidated: true }],
      },
    },
    'POST /api/systems/connect-discovered': {
      status: 409,
      narrate: [{ phase: 'connect.start', status: 'start', message: 'Connecting to the system' }],
      body: { ok: false, error: 'no HTTP address can be derived for a group entry' },
    },
  });
  const gate = await chunkGate(page, 'ConnectProgressOverlay', 'abort');
  await page.goto('/');
  await page.getByRole('button', { name: 'Continue without account' }).click();
  await expect(page.getByRole('button', { name: 'Engine ready. Open diagnostics.' })).toBeVisible();
  await (await typeLogonTo(page, 'GRP')).getByRole('button', { name: 'Finish' }).click();

  const overlay = page.getByRole('dialog', { name: 'Connecting to GRP' });
  await expect(overlay.getByRole('alert')).toHaveText(/^Connection progress could not be loaded\./);
  await gate.open();
  await overlay.getByRole('button', { name: 'Try again' }).click();
  await expect(overlay.getByRole('list', { name: 'Live log' }).getByRole('listitem')).toHaveText([
    "• Starting — following the bridge's live narration",
    '• Connecting to the system',
  ]);
  await expect(overlay.getByRole('alert')).toHaveText('no HTTP address can be derived for a group entry');
});

/** Where a later chunk's failure shows, and how its place is drawn once the chunk answers. */
interface ChunkPlace {
  /** Opens the page (on a stub engine from `stubEngine` if it needs one) and brings the chunk's first user on screen. */
  show(page: Page, stubEngine: StartStubEngine): Promise<{ place: Locator; rest: Locator[] }>;
  /**
   * "{name} could not be loaded." and "Try again" in the place; null: nothing is shown for it;
   * a `failure` and `retry` of the place's own instead (the updater's check).
   */
  name: string | null | { failure: RegExp; retry: string };
  /** Shows the place drawn after "Try again" (or, with no name, without it). */
  drawn(place: Locator): Promise<void>;
  /** False for a chunk of this build that nothing asks for. */
  asked?: boolean;
  /** With no name: once the chunk answers, what brings the place's code and shows it drawn. */
  recover?(page: Page, place: Locator): Promise<void>;
}

/** Opens the page against the stub engine, past the login screen unless `login` stays. */
async function openStub(page: Page, stubEngine: StartStubEngine, routes: StubRoutes = {}, { pastLogin = true } = {}) {
  await stubEngine({ ...HEALTHY_ENGINE, ...routes });
  await page.goto('/');
  if (pastLogin) await continueWithoutAccount(page);
}

/** The stub of an engine that reports sign-in: the page stops at the account choice. */
const openAtSignIn = (page: Page, stubEngine: StartStubEngine) =>
  openStub(page, stubEngine, { '/api/capabilities': { body: { firebase: { enabled: true } } } }, { pastLogin: false });

const composer = (page: Page) => page.getByRole('textbox', { name: 'Message the assistant' });

const CHAT_VIEW_ON = (open: (page: Page, stubEngine: StartStubEngine) => Promise<void>): ChunkPlace => ({
  show: async (page, stubEngine) => {
    await open(page, stubEngine);
    return { place: viewFrame(page), rest: [page.locator('.top-bar')] };
  },
  name: 'Chat',
  drawn: (place) => expect(place.getByRole('textbox', { name: 'Message the assistant' })).toBeVisible(),
});
const CHAT_VIEW = CHAT_VIEW_ON(async (page) => {
  await page.goto('/?demo');
});

const innerPiece = (name: string): ChunkPlace => {
  const row = INNER_PIECES.find((piece) => piece.piece === name);
  if (!row) throw new Error(`no inner piece ${name}`);
  return { show: row.show, name, drawn: row.drawn };
};

/**
 * Every chunk the build makes of code the page loads after its start, with the place its first
 * use draws. The build's own list decides which rows run, so a new chunk needs a row here.
 */
const LATER_CHUNKS: Record<string, ChunkPlace> = {
  conversation: CHAT_VIEW,
  // Code the chat view shares with the later areas.
  SpecPanel: CHAT_VIEW,
  // The Markdown renderer, which the demo engine's showcase needs too: against the stub engine.
  markdown: CHAT_VIEW_ON((page, stubEngine) => openStub(page, stubEngine)),
  laterAreas: {
    show: async (page) => {
      await openDemo(page);
      await railItem(page, 'Skills').click();
      return { place: viewFrame(page), rest: [page.locator('.top-bar')] };
    },
    name: 'Skills',
    drawn: (place) => expect(place.getByRole('heading', { name: 'Skills', exact: true })).toBeVisible(),
  },
  // The node canvas's library, shared by the Flow canvas and the agent graph.
  dist: innerPiece('Canvas'),
  FlowCanvasEditor: innerPiece('Canvas'),
  GraphRunCanvas: innerPiece('Graph'),
  MindGraphCanvas: innerPiece('Mind graph'),
  ConnectProgressOverlay: {
    show: async (page, stubEngine) => {
      await openStub(page, stubEngine, {
        '/api/systems': {
          body: {
            systems: [
              { sid: 'GRP', description: 'Group entry', url: 'https://grp.example.com:44300', urlValidated: true },
            ],
          },
        },
        'POST /api/systems/connect-discovered': {
          status: 409,
          narrate: [{ phase: 'connect.start', status: 'start', message: 'Connecting to the system' }],
          body: { ok: false, error: 'no HTTP address can be derived for a group entry' },
        },
      });
      await (await typeLogonTo(page, 'GRP')).getByRole('button', { name: 'Finish' }).click();
      return { place: page.getByRole('dialog', { name: 'Connecting to GRP' }), rest: [] };
    },
    name: 'Connection progress',
    drawn: (place) => expect(place.getByRole('list', { name: 'Live log' })).toBeVisible(),
  },
  // The engine surfaces only later views call: against the stub engine, whose Skills view reads one.
  laterSurfaces: {
    show: async (page, stubEngine) => {
      await openStub(page, stubEngine, { '/api/skills': { body: { skills: [] } } });
      await railItem(page, 'Skills').click();
      return { place: viewFrame(page), rest: [page.locator('.top-bar')] };
    },
    name: 'Skills',
    drawn: (place) => expect(place.getByRole('heading', { name: 'Skills', exact: true })).toBeVisible(),
  },
  // The hosted sign-in's form, drawn when the engine reports sign-in.
  SignInForm: {
    show: async (page, stubEngine) => {
      await openAtSignIn(page, stubEngine);
      return { place: page.getByRole('dialog', { name: 'orvia' }), rest: [] };
    },
    name: 'Sign-in',
    drawn: (place) => expect(place.getByRole('button', { name: 'Continue without account' })).toBeVisible(),
  },
  // The demo engine itself: the page's place is the whole page until it has come.
  demoShowcaseParams: {
    show: async (page) => {
      await page.goto('/?demo');
      return { place: page.locator('#root'), rest: [] };
    },
    name: 'Demo engine',
    drawn: (place) => expect(place.locator('.readiness-badge')).toHaveText('Engine ready'),
  },
  updateTransport: {
    show: async (page) => {
      await page.goto('/?demo&update');
      await railItem(page, 'Settings').click();
      await page
        .getByRole('navigation', { name: 'Settings sections' })
        .getByRole('button', { name: /^Updates/ })
        .click();
      return { place: page.getByRole('group', { name: 'Updates' }), rest: [viewFrame(page)] };
    },
    // The updater's own place for a failed check, whose button checks again.
    name: { failure: /^The demo update service could not be loaded\.$/, retry: 'Check for updates' },
    drawn: (place) => expect(place).toContainText('Update 0.0.0-demo available'),
  },
  // The pre-write read's worker: without it the page reads itself, and the chat tree is written.
  chatsReadWorker: {
    show: async (page, stubEngine) => {
      await openStub(page, stubEngine);
      await page.locator('.side-nav').getByRole('button', { name: '+ New chat' }).click();
      return { place: page.locator('.side-nav'), rest: [composer(page)] };
    },
    name: null,
    drawn: (place) => expect(place.getByRole('button', { name: /New chat/ })).not.toHaveCount(0),
  },
  // The glyphs the first screen does not draw: their icons keep their places until a new one
  // loads them.
  laterGlyphs: {
    show: async (page) => {
      await openDemo(page);
      return { place: page.locator('.composer-send'), rest: [composer(page)] };
    },
    name: null,
    drawn: (place) => expect(place.locator('svg')).toHaveAttribute('width', '16'),
    recover: async (page, place) => {
      await page.getByRole('button', { name: 'Add to chat' }).click();
      await expect(place.locator('svg')).toHaveClass(/lucide-arrow-up/);
    },
  },
  // The sign-in adapter of a build without the sign-in settings, which nothing asks for.
  inertSignIn: {
    show: async (page, stubEngine) => {
      await openAtSignIn(page, stubEngine);
      const card = page.getByRole('dialog', { name: 'orvia' });
      await card.getByRole('button', { name: 'Continue without account' }).click();
      return { place: viewFrame(page), rest: [] };
    },
    name: null,
    drawn: (place) => expect(place.getByRole('textbox', { name: 'Message the assistant' })).toBeVisible(),
    asked: false,
  },
};

test('every later chunk of the build has its place in the table, and every row its chunk', () => {
  const built = laterChunks();
  expect(Object.keys(LATER_CHUNKS).sort()).toEqual(built);
});

test.describe('every later chunk of the build, aborted once', () => {
  for (const chunk of laterChunks()) {
    const row = LATER_CHUNKS[chunk];
    if (!row) continue;
    test(`${chunk}: its place says so and works after it, without a reload`, async ({ page, stubEngine }) => {
      const gate = await chunkGate(page, chunk, 'abort');
      const { place, rest } = await row.show(page, stubEngine);
      await page.evaluate(() => Object.assign(window, { __sameDocument: true }));
      if (row.asked !== false) await gate.requested();
      if (row.name === null) {
        await row.drawn(place);
        if (row.recover) {
          await gate.open();
          await row.recover(page, place);
        }
      } else {
        const { failure, retry } =
          typeof row.name === 'string'
            ? { failure: new RegExp(`^${row.name} could not be loaded\\.`), retry: 'Try again' }
            : row.name;
        if (typeof row.name === 'string') await expect(place.getByRole('alert')).toHaveText(failure);
        else await expect(place.getByText(failure)).toBeVisible();
        for (const part of rest) await expect(part).toBeVisible();
        // No chunk's address.
        await expect(place).not.toContainText('/assets/');
        await gate.open();
        await place.getByRole('button', { name: retry }).click();
        await row.drawn(place);
      }
      for (const part of rest) await expect(part).toBeVisible();
      expect(await page.evaluate(() => '__sameDocument' in window)).toBe(true);
      if (row.asked === false) expect(gate.requests()).toBe(0);
    });
  }
});

// The rail's chat list arrives after the rail (its code and the chat tree come later): a press on a
// rail item begun before it and let go after it still opens that item's view, and the list shows then.
const CHAT_LIST_ARRIVALS: [string, StubRoutes, (page: Page, engine: StubEngine) => Promise<() => Promise<void>>][] = [
  [
    "the chat list's code",
    {},
    async (page) => {
      const gate = await chunkGate(page, 'conversation', 'hold');
      return async () => {
        await gate.requested();
        return gate.open();
      };
    },
  ],
  [
    'the chat tree',
    { 'GET /api/chats': { ...HEALTHY_ENGINE['/api/chats'], hold_until: 'GET /test/release-chats' } },
    async (_page, engine) => () => engine.send('GET', '/test/release-chats'),
  ],
];

for (const [what, routes, hold] of CHAT_LIST_ARRIVALS) {
  test(`a press on a rail item while ${what} arrives opens its view`, async ({ page, stubEngine }) => {
    const engine = await stubEngine({ ...HEALTHY_ENGINE, ...routes });
    const release = await hold(page, engine);
    await page.goto('/');
    await page.getByRole('button', { name: 'Continue without account' }).click();
    await expect(page.getByRole('button', { name: 'Engine ready. Open diagnostics.' })).toBeVisible();
    const panel = page.getByRole('region', { name: 'Workspaces and chats' });
    await expect(panel).toHaveCount(0);

    const mind = railItem(page, 'Mind');
    const pressed = await box(mind);
    await page.mouse.move(pressed.x + pressed.width / 2, pressed.y + pressed.height / 2);
    await page.mouse.down();
    await release();
    // The chat list has come while the press is down; it takes its place once the press ends.
    await expect(page.locator('.workspace-slot[data-held="true"] .workspace-panel')).toBeAttached();
    await page.mouse.up();
    await expect(page.locator('.app-shell')).toHaveAttribute('data-view', 'mind');
    await expect(railItem(page, 'Mind (active)')).toBeVisible();
    await expect(panel.getByRole('button', { name: '+ New chat' })).toBeVisible();
  });
}
