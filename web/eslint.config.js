// Lint rules for the web interface. Besides the usual TypeScript and hooks rules it holds the
// import direction: no import climbs from a lower layer of src/ to a higher one (LAYERS below);
// an area (a folder of src/ that is not one of the shared ones below) reaches
// the engine client through its entry only, never imports the frame, and reaches another area
// only through that area's index.ts, or its views.ts (the part loaded on first use) from code
// that is itself loaded on first use; its model/ does not import React. No import may close a
// circle of files, a lazy import() too. The demo engine stays out of the product:
// only the client choice loads it, lazily; tests, test helpers and the test-only pages may use it.
// The settings document is written only through the one store in settings/model/, so no writer
// sends a stale copy over another's; the chat tree is read and written only by the chat section,
// through its one write-back, so its writes go one at a time and build on the engine's copy; the
// views' other engine writes run through the save runner, and their reads through the one read hook:
// both told by the client's type (lint/engineCalls.js), however the client is reached. The rows of
// a list the engine answered are drawn a screenful at a time through the one helper
// (lint/drawnRows.js, told by the list's type).
// Code loaded later is loaded only through the one retrying loader (`lazyArea`), so a failed load
// is asked for again: no bare React `lazy`, and `import()` only as `lazyArea(() => import(…))`.
import { readdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import js from '@eslint/js';
import importX, { createNodeResolver } from 'eslint-plugin-import-x';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import tseslint from 'typescript-eslint';
import { drawnRows } from './lint/drawnRows.js';
import { engineCalls } from './lint/engineCalls.js';
import { fixedNumberImports } from './eslint-rules/fixedNumberImports.js';
import { ownErrorText } from './eslint-rules/ownErrorText.js';
import { answerGuards } from './eslint-rules/answerGuards.js';

/** Engine operations that may change the settings document on the engine's side. */
const SETTINGS_CHANGING = '/^(connectSystem|connectDiscoveredSystem|setActiveLocalLlm|setPersona)$/';

/** Folders of src/ that are not areas: the entry, the frame and the pieces every area may use. */
const SHARED = new Set([
  'api',
  'auth',
  'boot',
  'commands',
  'desktop',
  'fakeBridge',
  'flags',
  'frame',
  'overlays',
  'styles',
  'testPages',
  'testing',
  'ui',
]);

/** Code that may import the demo engine, besides the client choice's lazy import(). */
const DEMO_USERS = [
  'src/fakeBridge/**',
  'src/testing/**',
  'src/testPages/**',
  'src/**/*.test.{ts,tsx}',
  'src/**/*.bench.{ts,tsx}',
];
const CLIENT_CHOICE = 'src/boot/createClient.ts';

/** The rules of code loaded later; every file of the page keeps them, whatever else it may do. */
const LATER_LOADS = [
  {
    selector: "CallExpression[callee.name='lazy'], CallExpression[callee.property.name='lazy']",
    message: 'Load code later through lazyArea and lazyComponent (ui/lazyArea.ts), which ask again after a failure.',
  },
  {
    selector:
      "ImportExpression:not(CallExpression[callee.name='lazyArea'] > ArrowFunctionExpression > ImportExpression)",
    message: 'Load code later only as lazyArea(() => import(…)), which asks again after a failed load.',
  },
];
// A throw in the success handler of .then(ok, fail) would miss its own failure handler.
const HANDLER_RULES = [
  {
    selector: "CallExpression[callee.property.name='then'][arguments.length=2]",
    message: 'Write .then(ok).catch(fail), so that a throw in ok takes the failure path too.',
  },
];
const PAGE_CODE_ONLY = ['src/**/*.test.{ts,tsx}', 'src/**/*.bench.{ts,tsx}'];

/**
 * The engine writes of the views. Each runs as the task of a save (`saves.run({ failure, task })`),
 * so that its failure reaches the user wherever they went and its working copy is kept.
 */
const AREA_WRITES = [
  'saveDashboard',
  'deleteDashboard',
  'createProject',
  'setActiveProject',
  'saveProjectSpec',
  'saveProjectFile',
  'startBrief',
  'registerFlow',
  'doclibUpload',
  'doclibDelete',
  'deleteSessionNote',
  'runInvoiceDeskAction',
  'renameMindSession',
  'deleteMindSession',
  'pinMindSession',
  'unpinMindSession',
  'clearMind',
  'createCodingRun',
  'createBuildRun',
  'approveCodingRun',
  'resolveCodingRunBudget',
  'promoteCodingRun',
  'pauseCodingRun',
  'resumeCodingRun',
  'cancelCodingRun',
  'forceStopCodingRun',
  'restartCodingRun',
  'deleteCodingRun',
  'bulkDeleteCodingRuns',
  'approveBuildRun',
  'cancelBuildRun',
  'usermindFieldPut',
  'usermindFieldDelete',
  'usermindConfirm',
  'usermindPause',
  'usermindClearAll',
  'submitFeedback',
  'odataDiscover',
  'odataExpose',
  'modelDelete',
];

const AREAS = readdirSync(new URL('./src/', import.meta.url), { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && !SHARED.has(entry.name))
  .map((entry) => entry.name);

/**
 * The layers of src/, from the top down: code imports its own layer and those below it, never one
 * above. The entry starts the page and chooses the client; the frame holds the areas; the demo
 * engine stands above the areas whose models it uses; the areas share what lies below them.
 * Tests, benchmarks, the test pages and the test helpers stand outside the layers.
 */
const LAYERS = [
  ['main.tsx', 'boot'],
  ['App.tsx', 'frame'],
  ['fakeBridge'],
  AREAS,
  ['auth', 'commands'],
  ['overlays'],
  ['desktop', 'flags', 'styles', 'ui'],
  ['api'],
];
const OUTSIDE_LAYERS = ['testPages', 'testing'];
const TEST_CODE = ['src/**/*.test.{ts,tsx}', 'src/**/*.bench.{ts,tsx}', 'src/testPages/**', 'src/testing/**'];

for (const folder of SHARED) {
  if (!LAYERS.flat().includes(folder) && !OUTSIDE_LAYERS.includes(folder)) {
    throw new Error(`eslint.config.js: the shared folder ${folder} has no layer in LAYERS`);
  }
}

/**
 * For each layer, the layers above it as paths it may not import; the demo engine is left to its
 * own zone below, which refuses it to all product code.
 */
const LAYER_ZONES = LAYERS.slice(1).map((layer, index) => ({
  target: layer.map((name) => `./src/${name}`),
  from: LAYERS.slice(0, index + 1)
    .flat()
    .filter((name) => name !== 'fakeBridge')
    .map((name) => `./src/${name}`),
  message: 'This import climbs to a higher layer of src/ (LAYERS in eslint.config.js): hand it in from above.',
}));
const BASE_PATH = fileURLToPath(new URL('.', import.meta.url));

function areaBoundaries(area) {
  const others = AREAS.filter((name) => name !== area);
  const patterns = [
    { regex: '^(\\.\\./)+frame(/|$)', message: 'Areas never import the frame; it hands them what they need.' },
    { regex: '^(\\.\\./)+api/', message: "Import the engine client from its entry ('api') only." },
  ];
  if (others.length > 0) {
    patterns.push({
      regex: `^(\\.\\./)+(${others.join('|')})/(?!views$)`,
      message: "Import another area through its index.ts or views.ts only (e.g. '../chat').",
    });
  }
  // A later block replaces the rule's options, so the model block repeats the patterns.
  const modelPatterns = [
    ...patterns,
    { regex: '^react(-dom)?(/|$)', message: 'An area model is plain TypeScript, tested without React.' },
  ];
  return [
    { files: [`src/${area}/**/*.{ts,tsx}`], rules: { 'no-restricted-imports': ['error', { patterns }] } },
    { files: [`src/${area}/model/**`], rules: { 'no-restricted-imports': ['error', { patterns: modelPatterns }] } },
  ];
}

/** The engine writes' rules (and the later loads'), which every file of the page keeps. */
const WRITE_RULES = [
  {
    selector: "Identifier[name='saveSettings'], Literal[value='saveSettings']",
    message: 'Write the settings document through the settings store (settings/model/settingsStore.ts).',
  },
  {
    // Operations after which the engine's settings document may differ: the store reads it
    // back whatever they answer.
    selector: `CallExpression[callee.property.name=${SETTINGS_CHANGING}]:not(CallExpression[callee.property.name='changeOnEngine'] CallExpression)`,
    message: "Run an operation that changes the settings document through the settings store's changeOnEngine.",
  },
  ...LATER_LOADS,
  ...HANDLER_RULES,
];

/** The files the lint's own tests make up in memory, typed with the project's options. */
const PROBES = ['src/*/probe*.ts', 'src/*/probe*.tsx', 'src/*/*/probe*.ts', 'src/*/*/probe*.tsx'];

/** The engine client and the demo engine implement the operations; tests read what was written. */
const ENGINE_CLIENT_OWNERS = ['src/api/**', 'src/fakeBridge/**', 'src/**/*.test.{ts,tsx}', 'src/**/*.bench.{ts,tsx}'];

/** Code that reads from the engine outside the read hook, and why. */
const OWN_READS = [
  // The frame, sign-in and the test pages are no views.
  'src/frame/**',
  'src/auth/**',
  'src/testPages/**',
  // An upload on a shell event.
  'src/conversation/useScreenshotCapture.ts',
  // Read afresh per opening: nothing of the last answer stays.
  'src/support/BugReportDialog.tsx',
];

/** The mechanisms that drop a late answer for all, and the places not moved onto them yet, and why. */
const ANSWER_GUARD_OWNERS = [
  'src/ui/useEngineRead.ts',
  'src/ui/saves.tsx',
  // The retrying loader of later code: a module load, not an engine answer.
  'src/ui/lazyArea.ts',
  'src/ui/LazyPart.tsx',
  // Sign-in is no view: its session outlives every one.
  'src/auth/useAuth.tsx',
  // An upload on a shell event.
  'src/conversation/useScreenshotCapture.ts',
];

const E2E_SLEEP = 'Wait for the state the test needs (expect, expect.poll, stepUntil), not for a time.';
const E2E_LIMIT = 'The limit for awaited states is the one in playwright.config.ts; a test sets none of its own.';
const E2E_WAITS = [
  { selector: "CallExpression[callee.property.name='waitForTimeout']", message: E2E_SLEEP },
  { selector: "CallExpression[callee.name='setTimeout']", message: E2E_SLEEP },
  { selector: "Property[key.name='timeout']", message: E2E_LIMIT },
];
/** The one place a browser test's stub engine is started, and stopped when the test ends. */
const STUB_FIXTURE = 'e2e/support/stubTest.ts';
const E2E_OWN_PROCESS =
  'A browser test takes its stub engine from the stubEngine fixture of e2e/support/stubTest.ts; it starts no process itself.';
// Every way a module reaches the process starter: imported, imported later, required, or asked of Node.
const CHILD_PROCESS = '/^(node:)?child_process$/';
const E2E_OWN_PROCESSES = [
  `ImportDeclaration[source.value=${CHILD_PROCESS}]`,
  `ImportExpression[source.value=${CHILD_PROCESS}]`,
  `CallExpression[callee.name='require'][arguments.0.value=${CHILD_PROCESS}]`,
  "CallExpression[callee.property.name='getBuiltinModule']",
].map((selector) => ({ selector, message: E2E_OWN_PROCESS }));

/** The overlay kit's focus handling; a file that draws a panel of its own calls one of them. */
const KIT_TRAPS = new Set(['useFocusTrap', 'usePopoverPanel', 'usePicker']);
const PANEL_ROLES = new Set(['dialog', 'alertdialog', 'menu']);

/**
 * A dialog, menu or other overlay panel drawn without the kit: without its trap the focus falls
 * out when the content changes and Escape does nothing once the focus is elsewhere. The trap counts
 * when the file calls it, not when its name merely stands somewhere (a comment, a string).
 */
const overlayPanels = {
  meta: { type: 'problem', schema: [] },
  create(context) {
    const panels = [];
    let trapped = false;
    return {
      CallExpression(node) {
        const callee = node.callee.type === 'MemberExpression' ? node.callee.property : node.callee;
        if (callee.type === 'Identifier' && KIT_TRAPS.has(callee.name)) trapped = true;
      },
      JSXAttribute(node) {
        const name = node.name.name;
        const value = node.value?.type === 'Literal' ? node.value.value : undefined;
        if (name === 'aria-modal' || (name === 'role' && PANEL_ROLES.has(value))) panels.push(node);
      },
      'Program:exit'() {
        if (trapped) return;
        for (const node of panels) {
          context.report({
            node,
            message:
              'Draw a dialog, drawer, menu or popover with the overlay kit (Overlay, Dialog, Drawer, usePopoverPanel), or put its panel on useFocusTrap.',
          });
        }
      },
    };
  },
};

/**
 * Tests decide by awaited states, never by time: a wait that passes only on a quiet machine fails
 * on a busy one. One generous limit for every wait (src/testSetup.ts) and every test and hook
 * (vite.config.ts) holds, so no test sleeps for a fixed while or sets a limit of its own.
 */
const STATE_WAITS = [
  {
    selector:
      ':matches(CallExpression[callee.name=/(setTimeout|setInterval|Timeout)$/], CallExpression[callee.property.name=/^(setTimeout|setInterval)$/])[arguments.length>1]:not([arguments.1.value=0])',
    message: 'Wait for a state (findBy…, waitFor, a promise the test holds), not for a fixed while.',
  },
  {
    selector:
      "CallExpression[callee.object.name='vi'][callee.property.name=/^(waitFor|waitUntil)$/], CallExpression[callee.object.name='expect'][callee.property.name='poll']",
    message: "Wait with Testing Library's waitFor or findBy…, whose limit the test setup sets for all.",
  },
  {
    selector:
      ":matches(CallExpression[callee.name=/^(waitFor|find(All)?By)/], CallExpression[callee.property.name=/^(waitFor|find(All)?By)/]) > ObjectExpression > Property[key.name='timeout']",
    message: 'No wait sets its own limit: the one in the test setup holds for all.',
  },
  {
    selector:
      ":matches(CallExpression[callee.name=/^(it|test|describe|beforeAll|beforeEach|afterAll|afterEach)$/], CallExpression[callee.object.name=/^(it|test|describe)$/], CallExpression[callee.callee.object.name=/^(it|test|describe)$/]) > :matches(Literal[value>0]:not(:first-child), ObjectExpression:has(> Property[key.name='timeout']))",
    message: 'No test or hook sets its own time limit: the one in vite.config.ts holds for all.',
  },
];
const TESTS = ['src/**/*.test.{ts,tsx}', '*.test.ts'];

export default tseslint.config(
  { ignores: ['dist/', 'dist-test-pages/', 'node_modules/', 'test-results/', 'playwright-report/'] },
  js.configs.recommended,
  tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'react-hooks': reactHooks },
    languageOptions: { globals: { ...globals.browser } },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      // The engine read's deps are checked as an effect's are.
      'react-hooks/exhaustive-deps': ['error', { additionalHooks: '^useEngineRead$' }],
      // Parameters named with a leading underscore are kept for their type (stand-ins, handlers).
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    // The shell's bridge scripts: plain scripts the shell embeds and runs in each of its pages. Each
    // is one function expression, which the shell calls (so the expression stands alone here).
    files: ['src/desktop/shellScripts/*.js'],
    languageOptions: { sourceType: 'script', globals: { ...globals.browser } },
    rules: { '@typescript-eslint/no-unused-expressions': 'off' },
  },
  {
    files: ['*.{js,mjs,ts}', 'scripts/**', 'e2e/**'],
    languageOptions: { globals: { ...globals.node } },
  },
  {
    // Browser tests decide by states, never by time, so that they hold on a loaded machine: no test
    // sleeps, and every awaited state has the one generous limit of playwright.config.ts. Their stub
    // engine is the fixture's, which stops it with the test: nothing else in them starts a process.
    files: ['e2e/**'],
    ignores: [STUB_FIXTURE],
    rules: { 'no-restricted-syntax': ['error', ...E2E_WAITS, ...E2E_OWN_PROCESSES] },
  },
  {
    // A later block that sets this rule replaces it, so this one repeats the waits.
    files: [STUB_FIXTURE],
    rules: { 'no-restricted-syntax': ['error', ...E2E_WAITS] },
  },
  {
    files: ['src/**/*.{ts,tsx}'],
    plugins: { 'import-x': importX },
    settings: {
      'import-x/extensions': ['.ts', '.tsx'],
      'import-x/parsers': { '@typescript-eslint/parser': ['.ts', '.tsx'] },
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx'] })],
    },
    rules: { 'import-x/no-cycle': ['error', { includeTypes: true }] },
  },
  ...AREAS.flatMap(areaBoundaries),
  {
    // The kit itself, and the test pages that try it.
    files: ['src/**/*.tsx'],
    ignores: ['src/overlays/**', ...TEST_CODE],
    plugins: { orvia: { rules: { 'overlay-panels': overlayPanels } } },
    rules: { 'orvia/overlay-panels': 'error' },
  },
  // Resolved paths, static and dynamic imports alike, so no spelling of the path slips through.
  {
    files: ['src/**/*.{ts,tsx}'],
    ignores: TEST_CODE,
    rules: { 'import-x/no-restricted-paths': ['error', { basePath: BASE_PATH, zones: LAYER_ZONES }] },
  },
  {
    // A later block replaces the rule's options, so this one repeats the layers.
    files: ['src/**/*.{ts,tsx}'],
    ignores: [...DEMO_USERS, CLIENT_CHOICE],
    rules: {
      'import-x/no-restricted-paths': [
        'error',
        {
          basePath: BASE_PATH,
          zones: [
            ...LAYER_ZONES,
            {
              target: './src',
              from: './src/fakeBridge',
              message: 'The demo engine is loaded only by boot/createClient.ts; tests may import it.',
            },
          ],
        },
      ],
    },
  },
  {
    // The client choice reaches the demo engine by import() only, so a real start never parses it.
    files: [CLIENT_CHOICE],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: '(^|/)fakeBridge(/|$)',
              message: 'Load the demo engine with import() only, when it is asked for.',
            },
          ],
        },
      ],
    },
  },
  {
    // A later block that sets this rule replaces it, so that block repeats these.
    files: ['src/**/*.{ts,tsx}'],
    ignores: PAGE_CODE_ONLY,
    rules: { 'no-restricted-syntax': ['error', ...LATER_LOADS, ...HANDLER_RULES] },
  },
  {
    files: ['src/**/*.{ts,tsx}'],
    // The engine client and the demo engine implement the operation; tests read what was written.
    ignores: ['src/api/**', 'src/fakeBridge/**', 'src/settings/model/settingsStore.ts', 'src/**/*.test.{ts,tsx}'],
    rules: { 'no-restricted-syntax': ['error', ...WRITE_RULES] },
  },
  {
    // The engine client's operations, told by their type: writes as a save's task, reads in the read
    // hook, however the client is reached.
    files: ['src/**/*.{ts,tsx}'],
    ignores: ENGINE_CLIENT_OWNERS,
    languageOptions: {
      parserOptions: {
        projectService: {
          allowDefaultProject: PROBES,
          defaultProject: 'tsconfig.json',
          // Only the tests' probes, which never exist on disk, are typed by the default project.
          maximumDefaultProjectFileMatchCount_THIS_WILL_SLOW_DOWN_LINTING: 1000,
        },
        tsconfigRootDir: BASE_PATH,
      },
    },
    plugins: { 'orvia-engine': { rules: { 'engine-calls': engineCalls, 'drawn-rows': drawnRows } } },
    rules: {
      'orvia-engine/engine-calls': ['error', { writes: AREA_WRITES, reads: true }],
      'orvia-engine/drawn-rows': 'error',
    },
  },
  {
    files: OWN_READS,
    ignores: ENGINE_CLIENT_OWNERS,
    rules: { 'orvia-engine/engine-calls': ['error', { writes: AREA_WRITES }] },
  },
  {
    files: ['src/**/*.{ts,tsx}'],
    ignores: ['src/api/**', 'src/fakeBridge/**', 'src/chat/useChatSection.ts', 'src/**/*.test.{ts,tsx}'],
    rules: {
      'no-restricted-properties': [
        'error',
        ...['getChats', 'getChatsBody', 'getChatsBodyIfChanged', 'saveChats'].map((property) => ({
          property,
          message: "Read and write the chat tree through the chat section's write-back (chat/useChatSection.ts).",
        })),
      ],
    },
  },
  {
    files: TESTS,
    rules: { 'no-restricted-syntax': ['error', ...STATE_WAITS] },
  },
  {
    files: ['src/**/*.{ts,tsx}'],
    ignores: [...TESTS, 'src/api/core/errors.ts'],
    plugins: { failures: { rules: { 'own-error-text': ownErrorText } } },
    rules: { 'failures/own-error-text': 'error' },
  },
  {
    // An answer is dropped for a view gone by the read hook and the save runner, never by a guard of
    // its own (a flag or mark a clean-up writes and a continuation reads).
    files: ['src/**/*.{ts,tsx}'],
    ignores: [...TESTS, ...ANSWER_GUARD_OWNERS],
    plugins: { answers: { rules: { 'answer-guards': answerGuards } } },
    rules: { 'answers/answer-guards': 'error' },
  },
  {
    files: [...TESTS, 'e2e/**/*.spec.ts'],
    plugins: { tests: { rules: { 'fixed-number-imports': fixedNumberImports } } },
    rules: { 'tests/fixed-number-imports': 'error' },
  },
);
