// The lint's rules that keep the demo engine out of the product, every settings write in the
// settings store, the views' other writes in the save runner, every later load in the retrying
// loader and the browser tests' waits on states, tried on probe files that exist only in memory.
import { fileURLToPath } from 'node:url';
import { clearCaches } from '@typescript-eslint/parser';
import { ESLint } from 'eslint';
import { describe, expect, it } from 'vitest';

const linter = new ESLint({ cwd: fileURLToPath(new URL('.', import.meta.url)) });

// The type checker keeps the first text it was given for a path: each made-up probe gets a path of
// its own, and a real file linted with another text starts the checker afresh.
const texts = new Map<string, string>();
let probes = 0;
const eslint = {
  lintText(code: string, { filePath }: { filePath: string }) {
    const path = filePath.replace(/\/probe\.(tsx?)$/, (_all, ext: string) => `/probe${++probes}.${ext}`);
    if (texts.has(path) && texts.get(path) !== code) clearCaches();
    texts.set(path, code);
    return linter.lintText(code, { filePath: path });
  },
};

async function demoImportErrors(filePath: string, code: string) {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => /fakeBridge|demo engine/.test(m.message)).map((m) => m.ruleId);
}

const STATIC = "import { deriveReadiness } from '../fakeBridge/readiness';\nexport const probe = deriveReadiness;\n";
const NESTED = "import { FakeBridgeClient } from '../../fakeBridge';\nexport const probe = FakeBridgeClient;\n";
const LAZY = "export const probe = () => import('../fakeBridge/readiness');\n";

describe('importing the demo engine', () => {
  it.each([
    ['an area', 'src/chat/probe.ts', STATIC],
    ['an area, lazily', 'src/chat/probe.ts', LAZY],
    ['an area, from deeper down', 'src/settings/panels/probe.ts', NESTED],
    ['a shared folder', 'src/ui/probe.tsx', STATIC],
    ['the frame', 'src/frame/probe.tsx', STATIC],
    ['the updater', 'src/updater/probe.ts', LAZY],
  ])('is refused in %s', async (_where, filePath, code) => {
    expect(await demoImportErrors(filePath, code)).toEqual(['import-x/no-restricted-paths']);
  });

  it('is refused in the client choice unless lazy', async () => {
    expect(await demoImportErrors('src/boot/createClient.ts', STATIC)).toEqual(['no-restricted-imports']);
    expect(await demoImportErrors('src/boot/createClient.ts', LAZY)).toEqual([]);
  });

  it.each([
    ['a test', 'src/chat/probe.test.ts', STATIC],
    ['a benchmark', 'src/settings/probe.bench.tsx', NESTED],
    ['a test page', 'src/testPages/probe.tsx', STATIC],
    ['a test helper', 'src/testing/probe.ts', STATIC],
  ])('is allowed in %s', async (_where, filePath, code) => {
    expect(await demoImportErrors(filePath, code)).toEqual([]);
  });
});

async function settingsWriteErrors(filePath: string, code: string) {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => m.ruleId === 'no-restricted-syntax').map((m) => m.message);
}

const CALL =
  "import type { Client } from '../api';\nexport const probe = (c: Client) => c.saveSettings({ providers: [] });\n";
const PICK = "import type { Client } from '../api';\nexport type Probe = Pick<Client, 'saveSettings'>;\n";

describe('writing the settings document', () => {
  it.each([
    ['an area', 'src/sap/probe.ts', CALL],
    ['an area, as a narrowed client', 'src/conversation/probe.ts', PICK],
    ['the frame', 'src/frame/probe.tsx', CALL],
    ["the store's own folder", 'src/settings/model/probe.ts', CALL],
  ])('by saveSettings is refused in %s', async (_where, filePath, code) => {
    expect(await settingsWriteErrors(filePath, code)).toEqual([
      'Write the settings document through the settings store (settings/model/settingsStore.ts).',
    ]);
  });

  it.each([
    ['the store', 'src/settings/model/settingsStore.ts', CALL],
    ['the engine client', 'src/api/probe.ts', CALL],
    ['the demo engine', 'src/fakeBridge/probe.ts', CALL],
    ['a test', 'src/sap/probe.test.ts', CALL],
  ])('by saveSettings is allowed in %s', async (_where, filePath, code) => {
    expect(await settingsWriteErrors(filePath, code)).toEqual([]);
  });
});

async function laterLoadErrors(filePath: string, code: string) {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => /^Load code later/.test(m.message)).map((m) => m.message);
}

const BARE_LAZY = "import { lazy } from 'react';\nexport const Probe = lazy(() => Promise.reject(new Error('x')));\n";
const REACT_LAZY =
  "import React from 'react';\nexport const Probe = React.lazy(() => Promise.reject(new Error('x')));\n";
const LOOSE_IMPORT = "export const probe = () => import('./piece');\n";
const AWAITED_IMPORT = "export async function probe() {\n  return (await import('./piece')).default;\n}\n";
const LOADER_IMPORT = "import { lazyArea } from '../ui';\nexport const probe = lazyArea(() => import('./piece'));\n";
const LAZY_REFUSED =
  'Load code later through lazyArea and lazyComponent (ui/lazyArea.ts), which ask again after a failure.';
const IMPORT_REFUSED = 'Load code later only as lazyArea(() => import(…)), which asks again after a failed load.';

describe('loading code later', () => {
  it.each([
    ['a bare lazy in an area', 'src/flows/probe.tsx', BARE_LAZY, LAZY_REFUSED],
    ["React's lazy in an area", 'src/mind/probe.tsx', REACT_LAZY, LAZY_REFUSED],
    ['a bare lazy in the frame', 'src/frame/probe.tsx', BARE_LAZY, LAZY_REFUSED],
    ['a bare lazy in the demo engine', 'src/fakeBridge/probe.tsx', BARE_LAZY, LAZY_REFUSED],
    ['an import() of its own in an area', 'src/graphRun/probe.ts', LOOSE_IMPORT, IMPORT_REFUSED],
    ['an awaited import() in the frame', 'src/frame/probe.ts', AWAITED_IMPORT, IMPORT_REFUSED],
    ['an import() in a shared folder', 'src/auth/probe.ts', LOOSE_IMPORT, IMPORT_REFUSED],
    ['an import() in the engine client', 'src/api/probe.ts', AWAITED_IMPORT, IMPORT_REFUSED],
    ['an import() in the settings store', 'src/settings/model/settingsStore.ts', LOOSE_IMPORT, IMPORT_REFUSED],
  ])('is refused for %s', async (_what, filePath, code, message) => {
    expect(await laterLoadErrors(filePath, code)).toEqual([message]);
  });

  it.each([
    ['the loader, in an area', 'src/flows/probe.ts', LOADER_IMPORT],
    ['the loader, in the frame', 'src/frame/probe.ts', LOADER_IMPORT],
    ['an import() in a test', 'src/flows/probe.test.ts', AWAITED_IMPORT],
    ['a bare lazy in a test', 'src/flows/probe.test.tsx', BARE_LAZY],
  ])('is allowed through %s', async (_what, filePath, code) => {
    expect(await laterLoadErrors(filePath, code)).toEqual([]);
  });
});

const CHAT_MESSAGE = "Read and write the chat tree through the chat section's write-back (chat/useChatSection.ts)";
const chatTreeErrors = async (filePath: string, code: string) => {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => m.message.includes(CHAT_MESSAGE)).map((m) => m.ruleId);
};
const chatCall = (call: string) =>
  `import type { Client } from '../api';\nexport const probe = (c: Client) => ${call};\n`;
const TREE = '{ workspaces: [], activeWorkspaceId: "", activeChatId: "" }';

describe('reading and writing the chat tree', () => {
  it.each([
    ['a write from an area', 'src/conversation/probe.ts', chatCall(`c.saveChats(${TREE})`)],
    ['a write from the frame', 'src/frame/probe.tsx', chatCall(`c.saveChats(${TREE})`)],
    [
      'a write taken apart from the client',
      'src/flows/probe.ts',
      chatCall(`{ const { saveChats } = c; return saveChats; }`),
    ],
    ['a load from the frame', 'src/frame/probe.tsx', chatCall('c.getChats()')],
    ["a raw load from the chat area's model", 'src/chat/model/probe.ts', chatCall('c.getChatsBody()')],
    ["a compared load from the chat area's model", 'src/chat/model/probe.ts', chatCall('c.getChatsBodyIfChanged()')],
  ])('is refused for %s', async (_what, filePath, code) => {
    expect(await chatTreeErrors(filePath, code)).toEqual(['no-restricted-properties']);
  });

  it.each([
    ['the chat section', 'src/chat/useChatSection.ts'],
    ['the engine client', 'src/api/probe.ts'],
    ['the demo engine', 'src/fakeBridge/probe.ts'],
    ['a test', 'src/frame/probe.test.tsx'],
  ])('is allowed in %s', async (_where, filePath) => {
    expect(await chatTreeErrors(filePath, chatCall(`c.saveChats(${TREE})`))).toEqual([]);
  });
});

const ENGINE_CHANGE =
  "Run an operation that changes the settings document through the settings store's changeOnEngine.";
const bare = (operation: string) =>
  `import type { Client } from '../api';\nexport const probe = (c: Client) => c.${operation}();\n`;
const throughStore = (operation: string) =>
  "import type { Client } from '../api';\nimport type { SettingsStore } from '../settings';\n" +
  `export const probe = (c: Client, s: SettingsStore) => s.changeOnEngine(() => c.${operation}());\n`;

describe('operations that change the settings document on the engine side', () => {
  const OPERATIONS = ['connectSystem', 'connectDiscoveredSystem', 'setActiveLocalLlm', 'setPersona'];
  it.each(OPERATIONS.flatMap((op) => ['src/sap/probe.ts', 'src/frame/probe.tsx'].map((file) => [op, file])))(
    '%s called bare is refused in %s',
    async (operation, filePath) => {
      expect(await settingsWriteErrors(filePath, bare(operation))).toEqual([ENGINE_CHANGE]);
    },
  );

  it.each(OPERATIONS)('%s inside changeOnEngine is allowed', async (operation) => {
    expect(await settingsWriteErrors('src/sap/probe.ts', throughStore(operation))).toEqual([]);
  });

  it('leaves other operations alone', async () => {
    expect(await settingsWriteErrors('src/sap/probe.ts', bare('getSystems'))).toEqual([]);
  });
});

const SAVE_RUNNER = 'Write through the save runner: useSaves().run({ failure, task }) (ui/saves.tsx).';
const ENGINE_READ = 'Read from the engine through useEngineRead (ui/useEngineRead.ts).';
const engineCallErrors = async (filePath: string, code: string) => {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => m.ruleId === 'orvia-engine/engine-calls' || m.fatal).map((m) => m.message);
};
const typed = (body: string) =>
  "import type { Client } from '../api';\nimport type { Saves } from '../ui';\n" +
  'declare const spec: Parameters<Client["saveProjectSpec"]>[0];\n' +
  `export const probe = (c: Client, s: Saves, ctx: { client: Client }) => {\n  ${body}\n};\n`;

const AWAITED = typed('return (async () => { await c.deleteDashboard("d"); })();');
const CAUGHT = typed('return c.deleteDashboard("d").catch(() => {});');
const HELPER_TASK = typed(
  'const run = (task: () => Promise<unknown>) => task();\n  return run(() => c.saveProjectSpec(spec));',
);
const TASK_WITHOUT_FAILURE = typed('return s.run({ task: () => c.doclibDelete("x") });');
const DESTRUCTURED = typed('const { deleteDashboard } = c;\n  return deleteDashboard("d");');
const BRACKETED = typed('return c["deleteDashboard"]("d");');
const THROUGH_CONTEXT = typed('return ctx.client.deleteDashboard("d");');
const PASSED_ON = typed('return [c.deleteDashboard].map((remove) => remove("d"));');
const SAVE_TASK = typed('return s.run({ failure: "Spec not saved", task: () => c.saveProjectSpec(spec) });');
const NESTED_TASK = typed(
  'return s.run({ failure: "Not created", task: async () => c.setActiveProject({ chatId: "c", projectId: (await c.createProject({ name: "p" })).id }) });',
);
const BRACKETED_TASK = typed(
  'return s.run({ failure: "Not deleted", task: () => ctx.client["deleteDashboard"]("d") });',
);

describe("a view's engine write, told by the client's type", () => {
  it.each([
    ['awaited in an area', 'src/dashboards/probe.ts', AWAITED],
    ['with its failure caught away', 'src/conversation/probe.ts', CAUGHT],
    ['in a task of a helper of its own', 'src/projects/probe.ts', HELPER_TASK],
    ['in a task that names no failure', 'src/knowledge/probe.ts', TASK_WITHOUT_FAILURE],
    ['taken apart from the client', 'src/dashboards/probe.ts', DESTRUCTURED],
    ['called by brackets', 'src/dashboards/probe.ts', BRACKETED],
    ["behind the view context's client", 'src/dashboards/probe.ts', THROUGH_CONTEXT],
    ['passed on as a value', 'src/dashboards/probe.ts', PASSED_ON],
    ['in the frame', 'src/frame/probe.tsx', AWAITED],
    ["sent from a frame dialog's area", 'src/support/probe.tsx', AWAITED],
  ])('is refused %s', async (_where, filePath, code) => {
    expect(await engineCallErrors(filePath, code)).toEqual([SAVE_RUNNER]);
  });

  it.each([
    ['as the task of a save', 'src/projects/probe.ts', SAVE_TASK],
    ['as the task of a save, one after another', 'src/projects/probe.ts', NESTED_TASK],
    ['as the task of a save, by brackets behind the context', 'src/dashboards/probe.ts', BRACKETED_TASK],
    ['in the engine client', 'src/api/probe.ts', AWAITED],
    ['in the demo engine', 'src/fakeBridge/probe.ts', AWAITED],
    ['in a test', 'src/dashboards/probe.test.ts', AWAITED],
  ])('is allowed %s', async (_where, filePath, code) => {
    expect(await engineCallErrors(filePath, code)).toEqual([]);
  });

  it('leaves an object that is not the engine client alone', async () => {
    const code =
      'export const probe = (c: { deleteDashboard(id: string): Promise<void> }) => c.deleteDashboard("d");\n';
    expect(await engineCallErrors('src/dashboards/probe.ts', code)).toEqual([]);
  });
});

const inEffect = (body: string, before = '') =>
  "import { useCallback, useEffect, useState } from 'react';\nimport type { Client } from '../api';\n" +
  'export function useProbe(client: Client, ctx: { client: Client }) {\n  const [x, setX] = useState<unknown>(null);\n' +
  `${before}  useEffect(() => {\n    ${body}\n  }, [client, ctx]);\n  return x;\n}\n`;
const THEN_READ = inEffect(
  'let live = true;\n    client.listDashboards().then((d) => live && setX(d));\n    return () => { live = false; };',
);
const AWAITED_READ = inEffect('void (async () => setX(await client.listProjects()))();');
const CALLBACK_READ = inEffect(
  'load();',
  '  const load = useCallback(() => { void client.listDashboards().then(setX); }, [client]);\n',
);
const HELPER_READ = inEffect('load();', '  function load() { void client.listDashboards().then(setX); }\n');
const ALL_READ = inEffect('void Promise.all([client.listProjects(), client.listDashboards()]).then(setX);');
const CONTEXT_READ = inEffect('void ctx.client.listDashboards().then(setX);');
const DESTRUCTURED_READ = inEffect('const { listDashboards } = client;\n    void listDashboards().then(setX);');
const BRACKETED_READ = inEffect("void client['listDashboards']().then(setX);");
const HOOK_READ =
  "import { useEngineRead } from '../ui/views';\nimport type { Client } from '../api';\n" +
  'export const useProbe = (client: Client) => useEngineRead(() => client.listDashboards(), [client]).data;\n';
const CLICK_READ =
  "import type { Client } from '../api';\n" +
  'export const useProbe = (client: Client) => () => void client.listDashboards();\n';

describe("reading from the engine, told by the client's type", () => {
  it.each([
    ['in an effect of an area, by then', 'src/dashboards/probe.ts', THEN_READ, 1],
    ['in an effect of an area, awaited', 'src/projects/probe.ts', AWAITED_READ, 1],
    ['in an effect of a settings panel', 'src/settings/panels/probe.tsx', THEN_READ.replace('../api', '../../api'), 1],
    ['in a useCallback the effect calls', 'src/dashboards/probe.ts', CALLBACK_READ, 1],
    ['in a function the effect calls', 'src/dashboards/probe.ts', HELPER_READ, 1],
    ['in a Promise.all', 'src/projects/probe.ts', ALL_READ, 2],
    ["behind the view context's client", 'src/dashboards/probe.ts', CONTEXT_READ, 1],
    ['taken apart from the client', 'src/dashboards/probe.ts', DESTRUCTURED_READ, 1],
    ['called by brackets', 'src/dashboards/probe.ts', BRACKETED_READ, 1],
  ])('by hand is refused %s', async (_where, filePath, code, times) => {
    expect(await engineCallErrors(filePath, code)).toEqual(Array(times).fill(ENGINE_READ));
  });

  it.each([
    'src/projects/useProjectSpec.ts',
    'src/sap/wizard/useLoginWizard.ts',
    'src/sap/connections/useLandscapeImport.ts',
    'src/sap/connections/useSmartCard.ts',
    'src/knowledge/useKnowledgeBase.ts',
    'src/connectors/useConnectorBrowser.ts',
    'src/account/LearnedProfile.tsx',
  ])('by hand is refused in %s, no longer an exception', async (filePath) => {
    const code = THEN_READ.replace('../api', `${'../'.repeat(filePath.split('/').length - 2)}api`);
    expect(await engineCallErrors(filePath, code)).toEqual([ENGINE_READ]);
  });

  it.each([
    ['through the read hook', 'src/dashboards/probe.ts', HOOK_READ],
    ['on a press, outside any effect', 'src/dashboards/probe.ts', CLICK_READ],
    ['by hand in the frame', 'src/frame/probe.ts', THEN_READ],
    ['by hand for an upload on a shell event', 'src/conversation/useScreenshotCapture.ts', THEN_READ],
    ['by hand in a test', 'src/dashboards/probe.test.ts', THEN_READ],
  ])('is allowed %s', async (_where, filePath, code) => {
    expect(await engineCallErrors(filePath, code)).toEqual([]);
  });
});

const LAYER_MESSAGE = /climbs to a higher layer/;
const layerErrors = async (filePath: string, code: string) => {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => LAYER_MESSAGE.test(m.message)).map((m) => m.ruleId);
};
const importing = (names: string, from: string) =>
  `import { ${names} } from '${from}';\nexport const probe = [${names}];\n`;

describe('the layers of src/', () => {
  it.each([
    ['the entry, from the frame', 'src/frame/probe.tsx', importing('chooseDemoUpdates', '../boot/createClient')],
    ['the entry, from an area', 'src/updater/probe.ts', importing('chooseDemoUpdates', '../boot/createClient')],
    ['the root, from an area', 'src/chat/probe.ts', importing('App', '../App')],
    [
      'the frame, lazily from an area',
      'src/settings/probe.ts',
      "export const probe = () => import('../frame/AppShell');\n",
    ],
    ['the frame, from the demo engine', 'src/fakeBridge/probe.ts', importing('AppShell', '../frame/AppShell')],
    ['an area, from the flags', 'src/flags/probe.ts', importing('SETTINGS_SECTIONS', '../settings')],
    ['an area, from a shared folder', 'src/auth/probe.ts', importing('SETTINGS_SECTIONS', '../settings')],
    ['an area, from ui/', 'src/ui/probe.tsx', importing('Markdown', '../markdown')],
    ['the overlay kit, from ui/', 'src/ui/probe.tsx', importing('Dialog', '../overlays')],
    ['auth, from the overlay kit', 'src/overlays/probe.ts', importing('useAuth', '../auth/useAuth')],
    ['ui/, from the engine client', 'src/api/probe.ts', importing('Icon', '../ui')],
  ])('refuse an import of %s', async (_what, filePath, code) => {
    expect(await layerErrors(filePath, code)).toEqual(['import-x/no-restricted-paths']);
  });

  it.each([
    ['the root, from the entry', 'src/boot/probe.tsx', importing('App', '../App')],
    ['an area, from the frame', 'src/frame/probe.tsx', importing('SETTINGS_SECTIONS', '../settings')],
    ['an area, from the demo engine', 'src/fakeBridge/probe.ts', importing('Markdown', '../markdown')],
    ['another area, from an area', 'src/sap/probe.ts', importing('SETTINGS_SECTIONS', '../settings')],
    ['the flags, from an area', 'src/settings/probe.ts', importing('SETTINGS_SECTION_IDS', '../flags')],
    ['the flags, from ui/', 'src/ui/probe.ts', importing('DEMO_MODE', '../flags')],
    ['ui/, from the overlay kit', 'src/overlays/probe.ts', importing('Icon', '../ui')],
    ['the overlay kit, from a test of ui/', 'src/ui/probe.test.tsx', importing('Dialog', '../overlays')],
    ['the root, from a test page', 'src/testPages/probe.tsx', importing('App', '../App')],
  ])('allow an import of %s', async (_what, filePath, code) => {
    expect(await layerErrors(filePath, code)).toEqual([]);
  });
});

describe('import circles', () => {
  const cycleErrors = async (code: string) => {
    const [result] = await eslint.lintText(code, { filePath: 'src/auth/firebaseSignIn.ts' });
    return result.messages.filter((m) => m.ruleId === 'import-x/no-cycle').map((m) => m.ruleId);
  };

  it('are refused when closed through a lazy import', async () => {
    // signInService.ts loads the adapter with a lazy import(); the adapter naming it back closes a circle.
    const code = "import type { SignInService } from './signInService';\nexport type Probe = SignInService;\n";
    expect(await cycleErrors(code)).toEqual(['import-x/no-cycle']);
  });

  it('leave the adapter that takes its types from beside the seam', async () => {
    const code = "import type { SignInService } from './signInTypes';\nexport type Probe = SignInService;\n";
    expect(await cycleErrors(code)).toEqual([]);
  });
});

const SLEEP = 'Wait for the state the test needs (expect, expect.poll, stepUntil), not for a time.';
const LIMIT = 'The limit for awaited states is the one in playwright.config.ts; a test sets none of its own.';
const browserTestErrors = async (filePath: string, code: string) => {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => m.message === SLEEP || m.message === LIMIT).map((m) => m.message);
};
const browserTest = (body: string) =>
  `import { expect, test } from '@playwright/test';\ntest('probe', async ({ page }) => {\n  ${body}\n});\n`;

describe('browser tests wait on states', () => {
  it.each([
    ['a fixed wait', 'e2e/probe.spec.ts', 'await page.waitForTimeout(500);', SLEEP],
    ['a sleep of its own', 'e2e/probe.spec.ts', 'await new Promise((done) => setTimeout(done, 500));', SLEEP],
    [
      'a sleep in a shared helper',
      'e2e/support/probe.ts',
      'await new Promise((done) => setTimeout(done, 500));',
      SLEEP,
    ],
    [
      'a limit on an awaited state',
      'e2e/probe.spec.ts',
      "await expect(page.getByText('x')).toBeVisible({ timeout: 5000 });",
      LIMIT,
    ],
    ['a limit on a poll', 'e2e/probe.spec.ts', 'await expect.poll(() => 1, { timeout: 5000 }).toBe(1);', LIMIT],
    ['a limit on an action', 'e2e/probe.spec.ts', "await page.getByRole('button').click({ timeout: 5000 });", LIMIT],
  ])('refuses %s', async (_what, filePath, body, message) => {
    expect(await browserTestErrors(filePath, browserTest(body))).toEqual([message]);
  });

  it.each([
    ['an awaited state', 'e2e/probe.spec.ts', "await expect(page.getByText('x')).toBeVisible();"],
    ['a poll', 'e2e/probe.spec.ts', 'await expect.poll(() => 1).toBe(1);'],
    ['a moved page clock', 'e2e/probe.spec.ts', 'await page.clock.runFor(50);'],
  ])('allows %s', async (_what, filePath, body) => {
    expect(await browserTestErrors(filePath, browserTest(body))).toEqual([]);
  });
});

const OWN_PROCESS =
  'A browser test takes its stub engine from the stubEngine fixture of e2e/support/stubTest.ts; it starts no process itself.';
const ownProcessErrors = async (filePath: string, code: string) => {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => m.message === OWN_PROCESS).length;
};
const STARTS_STUB = (reach: string) =>
  `${reach}\nexport const probe = () => spawn('python3', ['testing/stub-engine/stub_engine.py', '--port', '4999']);\n`;

describe('browser tests start no stub engine of their own', () => {
  it.each([
    ['imported', 'e2e/probe.spec.ts', STARTS_STUB("import { spawn } from 'node:child_process';")],
    ['imported under another name', 'e2e/probe.spec.ts', STARTS_STUB("import { spawn as run } from 'child_process';")],
    [
      'imported whole',
      'e2e/probe.spec.ts',
      STARTS_STUB("import * as processes from 'node:child_process';\nconst { spawn } = processes;"),
    ],
    ['imported later', 'e2e/probe.spec.ts', STARTS_STUB("const { spawn } = await import('node:child_process');")],
    ['required', 'e2e/probe.spec.ts', STARTS_STUB("const { spawn } = require('child_process');")],
    [
      'asked of Node',
      'e2e/probe.spec.ts',
      STARTS_STUB("const { spawn } = process.getBuiltinModule('node:child_process');"),
    ],
    ['in a shared helper', 'e2e/support/probe.ts', STARTS_STUB("import { spawn } from 'node:child_process';")],
  ])('refuses the process starter %s', async (_how, filePath, code) => {
    expect(await ownProcessErrors(filePath, code)).toBe(1);
  });

  it.each([
    ['the fixture', 'e2e/support/stubTest.ts', STARTS_STUB("import { spawn } from 'node:child_process';")],
    [
      "a spec on the fixture's engine",
      'e2e/probe.spec.ts',
      "import { test } from './support/stubTest';\ntest('probe', async ({ stubEngine }) => {\n  await stubEngine({});\n});\n",
    ],
  ])('allows %s', async (_what, filePath, code) => {
    expect(await ownProcessErrors(filePath, code)).toBe(0);
  });
});

async function panelErrors(filePath: string, code: string) {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => m.ruleId === 'orvia/overlay-panels').length;
}

const panel = (attribute: string, trap = '') =>
  `import { useRef } from 'react';\n${trap ? "import { useFocusTrap } from '../overlays';\n" : ''}` +
  `export function Probe({ onClose }: { onClose: () => void }) {\n  const ref = useRef<HTMLDivElement>(null);\n` +
  `${trap}  return <div ref={ref} ${attribute} onClick={onClose} />;\n}\n`;
const TRAP = '  useFocusTrap(ref, true, onClose);\n';
const COMMENTED_TRAP = '  // useFocusTrap(ref, true, onClose);\n';
const NAMED_TRAP = "  const hint = 'useFocusTrap(';\n  void hint;\n";

describe('overlay panels drawn by hand', () => {
  it.each([
    ['a dialog', 'src/flows/probe.tsx', panel('role="dialog"')],
    ['a menu', 'src/runs/probe.tsx', panel('role="menu"')],
    ['an alert dialog', 'src/frame/probe.tsx', panel('role="alertdialog"')],
    ['a modal panel', 'src/composer/probe.tsx', panel('aria-modal="true"')],
  ])('refuses %s without the kit', async (_what, filePath, code) => {
    expect(await panelErrors(filePath, code)).toBe(1);
  });

  it.each([
    ['a dialog whose trap is named in a comment only', 'src/flows/probe.tsx', panel('role="dialog"', COMMENTED_TRAP)],
    ['a menu whose trap is named in a string only', 'src/runs/probe.tsx', panel('role="menu"', NAMED_TRAP)],
  ])('refuses %s', async (_what, filePath, code) => {
    expect(await panelErrors(filePath, code)).toBe(1);
  });

  it.each([
    ['a dialog on the focus trap', 'src/flows/probe.tsx', panel('role="dialog"', TRAP)],
    ['a menu on the focus trap', 'src/runs/probe.tsx', panel('role="menu"', TRAP)],
    ['the kit itself', 'src/overlays/probe.tsx', panel('role="dialog"')],
    ['a test page', 'src/testPages/probe.tsx', panel('role="dialog"')],
    ['a list box (the focus stays in its field)', 'src/composer/probe.tsx', panel('role="listbox"')],
  ])('allows %s', async (_what, filePath, code) => {
    expect(await panelErrors(filePath, code)).toBe(0);
  });
});

async function waitErrors(filePath: string, code: string) {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => m.ruleId === 'no-restricted-syntax').map((m) => m.message);
}

const UNIT_SLEEP = 'Wait for a state (findBy…, waitFor, a promise the test holds), not for a fixed while.';
const UNIT_OWN_WAIT = "Wait with Testing Library's waitFor or findBy…, whose limit the test setup sets for all.";
const UNIT_WAIT_LIMIT = 'No wait sets its own limit: the one in the test setup holds for all.';
const UNIT_TEST_LIMIT = 'No test or hook sets its own time limit: the one in vite.config.ts holds for all.';

describe("a Vitest test's waits", () => {
  it.each([
    ['a fixed sleep', 'await new Promise((resolve) => setTimeout(resolve, 50));', UNIT_SLEEP],
    ["the window's timer", 'window.setTimeout(done, 100);', UNIT_SLEEP],
    [
      'a sleep helper over the real timer',
      'const sleep = (ms: number) => new Promise((r) => realTimeout(r, ms));',
      UNIT_SLEEP,
    ],
    ['a polling interval', 'setInterval(check, 10);', UNIT_SLEEP],
    ["Vitest's own waitFor", 'await vi.waitFor(() => expect(x).toBe(1));', UNIT_OWN_WAIT],
    ['a poll', 'await expect.poll(() => x).toBe(1);', UNIT_OWN_WAIT],
    ['a waitFor with its own limit', 'await waitFor(() => expect(x).toBe(1), { timeout: 5000 });', UNIT_WAIT_LIMIT],
    ['a findBy with its own limit', "await screen.findByText('x', {}, { timeout: 5000 });", UNIT_WAIT_LIMIT],
    ['a test with its own limit', "it('x', async () => {}, 10_000);", UNIT_TEST_LIMIT],
    ['a test with a limit in its options', "it('x', { timeout: 5000 }, async () => {});", UNIT_TEST_LIMIT],
    ['a table row with its own limit', "it.each([1])('x %s', async () => {}, 5000);", UNIT_TEST_LIMIT],
    ['a hook with its own limit', 'beforeAll(load, 120_000);', UNIT_TEST_LIMIT],
  ])('%s is refused', async (_case, code, message) => {
    expect(await waitErrors('src/chat/probe.test.tsx', code)).toEqual([message]);
  });

  it.each([
    ['one turn of the event loop', 'src/chat/probe.test.ts', 'await new Promise((resolve) => setTimeout(resolve, 0));'],
    ['fake time', 'src/chat/probe.test.ts', 'vi.advanceTimersByTime(4000);'],
    ['a findBy', 'src/chat/probe.test.tsx', "await screen.findByText('x');"],
    ['a waitFor', 'src/chat/probe.test.tsx', 'await waitFor(() => expect(x).toBe(1));'],
    ['a cleared timer', 'src/chat/probe.test.ts', 'clearTimeout(timer);'],
    ['a test still to write', 'src/chat/probe.test.ts', "it.todo('x');"],
    ["the product's own timer", 'src/ui/probe.ts', 'export const later = (f: () => void) => setTimeout(f, 4000);'],
  ])('%s is allowed', async (_case, filePath, code) => {
    expect(await waitErrors(filePath, code)).toEqual([]);
  });
});

describe('a test states the numbers it checks', () => {
  const FIXED = 'tests/fixed-number-imports';
  const errors = async (code: string, filePath = 'src/chat/probe.test.ts') => {
    const [result] = await eslint.lintText(code, { filePath });
    return result.messages.filter((m) => m.ruleId === FIXED).map((m) => m.message.split(' ')[0]);
  };
  const FIXTURES = '../../eslint-rules/fixtures';

  it.each([
    [
      'imported by name',
      `import { WAIT_MS } from '${FIXTURES}/numbers';\nvi.advanceTimersByTime(WAIT_MS);`,
      ['WAIT_MS'],
    ],
    ['arithmetic of numbers', `import { LIMIT_BYTES } from '${FIXTURES}/numbers';\nf(LIMIT_BYTES);`, ['LIMIT_BYTES']],
    ['renamed on import', `import { WAIT_MS as slow } from '${FIXTURES}/numbers';\nf(slow);`, ['WAIT_MS']],
    ['through export *', `import { WAIT_MS } from '${FIXTURES}/handedOn';\nf(WAIT_MS);`, ['WAIT_MS']],
    ['renamed by a re-export', `import { BODY_LIMIT } from '${FIXTURES}/handedOn';\nf(BODY_LIMIT);`, ['BODY_LIMIT']],
    [
      'an imported binding handed on',
      `import { OWN_WAIT_MS } from '${FIXTURES}/handedOn';\nf(OWN_WAIT_MS);`,
      ['OWN_WAIT_MS'],
    ],
    ['behind a namespace', `import * as n from '${FIXTURES}/numbers';\nf(n.WAIT_MS);`, ['WAIT_MS']],
    ['behind a namespace, by brackets', `import * as n from '${FIXTURES}/numbers';\nf(n['WAIT_MS']);`, ['WAIT_MS']],
  ])('a number %s is refused', async (_case, code, names) => {
    expect(await errors(code)).toEqual(names);
  });

  it('a browser test is held to it too', async () => {
    const code = `import { WAIT_MS } from '../eslint-rules/fixtures/numbers';\nf(WAIT_MS);`;
    expect(await errors(code, 'e2e/probe.spec.ts')).toEqual(['WAIT_MS']);
  });

  it.each([
    ['a text', `import { LABEL } from '${FIXTURES}/numbers';\nf(LABEL);`],
    ['a function', `import { later } from '${FIXTURES}/numbers';\nf(later(5));`],
    ['a computed value', `import { computed } from '${FIXTURES}/numbers';\nf(computed);`],
    ['a namespace used for a function', `import * as n from '${FIXTURES}/numbers';\nf(n.later(1));`],
  ])('%s may be imported', async (_case, code) => {
    expect(await errors(code)).toEqual([]);
  });

  it('the product may use its own numbers', async () => {
    expect(await errors(`import { WAIT_MS } from '${FIXTURES}/numbers';\nf(WAIT_MS);`, 'src/chat/probe.ts')).toEqual(
      [],
    );
  });
});

describe("a failure's text", () => {
  const OWN = 'failures/own-error-text';
  const errors = async (code: string, filePath = 'src/chat/probe.ts') => {
    const [result] = await eslint.lintText(code, { filePath });
    return result.messages.filter((m) => m.ruleId === OWN).length;
  };

  it.each([
    ['a conditional', 'export const t = (e: unknown) => (e instanceof Error ? e.message : String(e));'],
    ['an if', 'export function t(e: unknown) {\n  if (e instanceof Error) return e.message;\n  return String(e);\n}'],
    ['an and', 'export const t = (e: unknown) => (e instanceof Error && e.message) || "failed";'],
    ['by brackets', "export const t = (e: unknown) => (e instanceof Error ? e['message'] : '');"],
    [
      'an early return',
      'export function t(e: unknown) {\n  if (!(e instanceof Error)) return String(e);\n  else return e.message;\n}',
    ],
  ])('made in %s is refused', async (_case, code) => {
    expect(await errors(code)).toBe(1);
  });

  it.each([
    ['messageOf', "import { messageOf } from '../api';\nexport const t = (e: unknown) => messageOf(e);"],
    ["an error's name", "export const t = (e: unknown) => (e instanceof Error ? e.name : 'Error');"],
    [
      "another value's message",
      'export const t = (e: unknown, m: { message: string }) => (e instanceof Error ? m.message : "");',
    ],
  ])('%s is allowed', async (_case, code) => {
    expect(await errors(code)).toBe(0);
  });

  it('messageOf itself may read it', async () => {
    const code = 'export const t = (e: unknown) => (e instanceof Error ? e.message : String(e));';
    expect(await errors(code, 'src/api/core/errors.ts')).toBe(0);
  });
});

describe('a guard of its own around an answer, told by what it does', () => {
  const GUARD = 'answers/answer-guards';
  const guards = async (body: string, filePath = 'src/dashboards/probe.ts') => {
    const code = `import { useEffect, useRef, useState } from 'react';\nexport function useProbe(read: () => Promise<string>, f: (x: string, gone: { current: boolean }) => Promise<void>) {\n  const [, setX] = useState('');\n${body}\n}\n`;
    const [result] = await eslint.lintText(code, { filePath });
    expect(result.messages.filter((m) => m.fatal)).toEqual([]);
    return result.messages.filter((m) => m.ruleId === GUARD).length;
  };

  it.each([
    [
      'a flag the clean-up sets false, tested in a then',
      'const alive = useRef(true);\nuseEffect(() => () => { alive.current = false; }, []);\nuseEffect(() => { void read().then((x) => alive.current && setX(x)); }, []);',
    ],
    [
      'the same flag under another name',
      'const shown = useRef(true);\nuseEffect(() => () => { shown.current = false; }, []);\nuseEffect(() => { void read().then((x) => { if (shown.current) setX(x); }); }, []);',
    ],
    [
      "an effect's own variable, tested in a catch",
      'useEffect(() => {\n  let current = true;\n  read().then(setX).catch(() => current && setX(""));\n  return () => { current = false; };\n}, []);',
    ],
    [
      'a mark the clean-up bumps, compared after an await',
      'const mark = useRef(0);\nuseEffect(() => () => { mark.current += 1; }, []);\nconst load = async () => { const mine = mark.current; const x = await read(); if (mine === mark.current) setX(x); };\nvoid load;',
    ],
    [
      'a helper around the flag that a continuation calls',
      'const gone = useRef(false);\nuseEffect(() => () => { gone.current = true; }, []);\nconst stale = () => gone.current;\nvoid read().finally(() => { if (!stale()) setX(""); });',
    ],
    [
      'the flag handed to a function that tests it after an await',
      'const alive = useRef(true);\nuseEffect(() => { void run(alive); return () => { alive.current = false; }; }, []);\nasync function run(flag: { current: boolean }) { const x = await read(); if (flag.current) setX(x); }',
    ],
  ])('%s is refused', async (_case, body) => {
    expect(await guards(body)).toBeGreaterThan(0);
  });

  it.each([
    [
      'a flag the clean-up writes and the effect reads at once',
      'const started = useRef(false);\nuseEffect(() => { if (started.current) return; started.current = true; return () => { started.current = false; }; }, []);',
    ],
    [
      'a timer the clean-up clears',
      'useEffect(() => { const t = setTimeout(() => setX("")); return () => clearTimeout(t); }, []);',
    ],
    ['a continuation that tests nothing the clean-up writes', 'useEffect(() => { void read().then(setX); }, []);'],
  ])('%s is allowed', async (_case, body) => {
    expect(await guards(body)).toBe(0);
  });

  it.each(['src/ui/useEngineRead.ts', 'src/ui/saves.tsx'])('the mechanism itself may keep one: %s', async (file) => {
    const body =
      'const alive = useRef(true);\nuseEffect(() => () => { alive.current = false; }, []);\nuseEffect(() => { void read().then((x) => alive.current && setX(x)); }, []);';
    expect(await guards(body, file)).toBe(0);
  });
});

const DRAWN =
  'Draw the rows of an engine list through DrawnList or drawnSlice (ui/drawnRows.tsx): a screenful at a time.';
const drawnRowsErrors = async (filePath: string, code: string) => {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => m.ruleId === 'orvia-engine/drawn-rows' || m.fatal).map((m) => m.message);
};
const rowsOf = (body: string) =>
  "import type { InvoiceDeskCase, InvoiceDeskDetail } from '../api';\nimport { DrawnList, drawnSlice, useDrawnRows } from '../ui';\n" +
  'export function Probe({ cases, detail, names }: { cases: InvoiceDeskCase[]; detail: InvoiceDeskDetail; names: string[] }) {\n' +
  `  const drawn = useDrawnRows('cases', cases.length, 40);\n  void drawn; void names; void detail;\n  return ${body};\n}\n`;

describe('the rows of an engine list, told by their type', () => {
  it.each([
    ['in a list', rowsOf('<ul>{cases.map((c) => <li key={c.caseId}>{c.vendor}</li>)}</ul>')],
    [
      'in a table body',
      rowsOf('<table><tbody>{cases.map((c) => <tr key={c.caseId}><td>{c.vendor}</td></tr>)}</tbody></table>'),
    ],
    ['behind a condition', rowsOf('<ul>{cases.length > 0 ? cases.map((c) => <li key={c.caseId} />) : null}</ul>')],
    ['after &&', rowsOf('<ul>{cases.length > 0 && cases.map((c) => <li key={c.caseId} />)}</ul>')],
    ['in a fragment', rowsOf('<>{cases.map((c) => <p key={c.caseId} />)}</>')],
    ['a list inside an answer', rowsOf('<ul>{(detail.events ?? []).map((e) => <li key={e.eventId} />)}</ul>')],
    [
      'from a block body',
      rowsOf('<ul>{cases.map((c) => { const v = c.vendor; return <li key={c.caseId}>{v}</li>; })}</ul>'),
    ],
    ['filtered first', rowsOf('<ul>{cases.filter((c) => c.vendor).map((c) => <li key={c.caseId} />)}</ul>')],
  ])('are refused drawn all at once %s', async (_where, code) => {
    expect(await drawnRowsErrors('src/invoiceDesk/probe.tsx', code)).toEqual([DRAWN]);
  });

  it.each([
    [
      'through DrawnList',
      rowsOf('<DrawnList as="ul" list="c" rows={cases} rowSize={40}>{(c) => <li key={c.caseId} />}</DrawnList>'),
    ],
    ['through drawnSlice', rowsOf('<ul>{drawnSlice(cases, drawn).map((c) => <li key={c.caseId} />)}</ul>')],
    [
      'as the options of a select',
      rowsOf('<select>{cases.map((c) => <option key={c.caseId}>{c.vendor}</option>)}</select>'),
    ],
    ['a slice the program bounds', rowsOf('<ul>{cases.slice(0, 5).map((c) => <li key={c.caseId} />)}</ul>')],
    ['a list of its own', rowsOf('<ul>{names.map((n) => <li key={n}>{n}</li>)}</ul>')],
    ['mapped to values, not rows', rowsOf('<p>{cases.map((c) => c.vendor).join(", ")}</p>')],
    ['in an attribute', rowsOf('<p title={String(cases.map((c) => <b key={c.caseId} />).length)} />')],
  ])('are allowed %s', async (_where, code) => {
    expect(await drawnRowsErrors('src/invoiceDesk/probe.tsx', code)).toEqual([]);
  });

  it('leave tests alone', async () => {
    const code = rowsOf('<ul>{cases.map((c) => <li key={c.caseId} />)}</ul>');
    expect(await drawnRowsErrors('src/invoiceDesk/probe.test.tsx', code)).toEqual([]);
  });
});
