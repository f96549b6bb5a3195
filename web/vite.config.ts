import { createReadStream, existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { extname, join, resolve, sep } from 'node:path';
import { loadEnv, type Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import { onlyReExports } from './reExports.ts';
import { TEST_WORKERS } from './testWorkers.ts';
import { parseLibraryList, thirdPartyNotices, type PackageNotice } from './src/legal/model/thirdPartyNotices.ts';

/** The four settings hosted sign-in needs; without all of them the build carries no sign-in library. */
const SIGN_IN_SETTINGS = [
  'VITE_ORVIA_SIGNIN_API_KEY',
  'VITE_ORVIA_SIGNIN_AUTH_DOMAIN',
  'VITE_ORVIA_SIGNIN_PROJECT_ID',
  'VITE_ORVIA_SIGNIN_APP_ID',
];
const SIGN_IN_PACKAGE = 'firebase';

const readJSON = (file: URL) => JSON.parse(readFileSync(file, 'utf8')) as Record<string, unknown>;

/** `virtual:third-party-notices`: the notices of this build, from package.json and the shell's list. */
function thirdPartyNoticesModule(signInBuilt: boolean): Plugin {
  const id = 'virtual:third-party-notices';
  return {
    name: 'orvia-third-party-notices',
    resolveId: (source) => (source === id ? `\0${id}` : undefined),
    load(resolved) {
      if (resolved !== `\0${id}`) return undefined;
      const manifest = readJSON(new URL('./package.json', import.meta.url));
      const packages: PackageNotice[] = Object.keys((manifest.dependencies as Record<string, string>) ?? {}).map(
        (name) => {
          const installed = readJSON(new URL(`./node_modules/${name}/package.json`, import.meta.url));
          return {
            name,
            version: String(installed.version ?? ''),
            license: typeof installed.license === 'string' ? installed.license : undefined,
            absentBecause: name === SIGN_IN_PACKAGE && !signInBuilt ? 'no hosted sign-in settings' : undefined,
          };
        },
      );
      const libraries = parseLibraryList(
        readFileSync(new URL('../shell/third-party-libraries.txt', import.meta.url), 'utf8'),
      );
      return `export const THIRD_PARTY_MD = ${JSON.stringify(thirdPartyNotices(packages, libraries))};`;
    },
  };
}

const here = new URL('.', import.meta.url).pathname;
const testPagesSource = resolve(here, 'src/testPages');
/** The test-only pages' build: beside dist/, so the program never embeds it. */
const testPagesDist = resolve(here, 'dist-test-pages');

/**
 * The typefaces' stylesheets offer WOFF2 and WOFF for every subset the families have; WebKitGTK
 * and Chromium read WOFF2, and the interface's texts are Latin, so only the WOFF2 files of the
 * Latin and Latin Extended subsets ship. A variable face's source is marked plain "woff2", the
 * format hint every web view reads (the file itself carries the weight axis).
 */
const SHIPPED_FONT_SUBSETS = ['latin', 'latin-ext'];

function latinWoff2Only(): Plugin {
  const shipped = new RegExp(`-(?:${SHIPPED_FONT_SUBSETS.join('|')})-(?:\\d+|wght)-normal\\.woff2\\)`);
  return {
    name: 'orvia-latin-woff2-only',
    enforce: 'pre',
    transform(code, id) {
      if (!/[\\/]@fontsource(?:-variable)?[\\/].*\.css$/.test(id)) return null;
      const kept = code
        .replace(/(?:\/\*[^*]*\*\/\s*)?@font-face\s*{[^}]*}\s*/g, (face) => (shipped.test(face) ? face : ''))
        .replace(/,\s*url\([^)]*\.woff\)\s*format\(['"]woff['"]\)/g, '')
        .replace(/format\(['"]woff2-variations['"]\)/g, "format('woff2')");
      return { code: kept, map: null };
    },
  };
}

/** The folders below the areas, whose entries every area imports. */
const SHARED_LAYERS = ['auth', 'commands', 'overlays', 'desktop', 'flags', 'styles', 'ui', 'api'];

/**
 * An entry of a shared folder that only hands on other modules' exports (its index.ts) has no
 * effects of its own. Told so, the build takes each import through it straight to the module that
 * holds the export, so a module only code loaded later uses comes with that code, not with the
 * first screen because the first screen imports the same entry for something else.
 */
function sharedEntriesHaveNoEffects(): Plugin {
  const shared = new RegExp(`[\\\\/]src[\\\\/](?:${SHARED_LAYERS.join('|')})[\\\\/][^\\\\/]+\\.ts$`);
  return {
    name: 'orvia-shared-entries-have-no-effects',
    apply: 'build',
    transform: (code, id) => (shared.test(id) && onlyReExports(code) ? { moduleSideEffects: false } : null),
  };
}

/** Tests of the engine client and of the demo engine against it. */
const CLIENT_TESTS = ['src/api/**/*.test.{ts,tsx}', 'src/fakeBridge/**/*.test.{ts,tsx}'];

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html',
  '.js': 'text/javascript',
  '.css': 'text/css',
  '.woff2': 'font/woff2',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
};

/** The preview server (browser tests, benchmarks) also serves the test pages' build. */
function serveTestPages(): Plugin {
  return {
    name: 'orvia-serve-test-pages',
    configurePreviewServer(server) {
      server.middlewares.use((req, res, next) => {
        const path = decodeURIComponent(new URL(req.url ?? '/', 'http://preview').pathname);
        const file = join(testPagesDist, path);
        if (!file.startsWith(testPagesDist + sep) || !existsSync(file) || !statSync(file).isFile()) return next();
        res.setHeader('Content-Type', CONTENT_TYPES[extname(file)] ?? 'application/octet-stream');
        createReadStream(file).pipe(res);
      });
    },
  };
}

export default defineConfig(({ mode }) => {
  const env = loadEnv(mode, process.cwd(), 'VITE_ORVIA_SIGNIN_');
  const signInBuilt = SIGN_IN_SETTINGS.every((key) => (env[key] ?? '') !== '');
  return {
    plugins: [
      react(),
      thirdPartyNoticesModule(signInBuilt),
      latinWoff2Only(),
      sharedEntriesHaveNoEffects(),
      serveTestPages(),
    ],
    // Without the sign-in settings the adapter is swapped for an inert module, so no chunk of the
    // sign-in library is emitted at all.
    resolve: signInBuilt
      ? {}
      : {
          alias: [
            {
              find: /^\.\/firebaseSignIn$/,
              replacement: new URL('./src/auth/inertSignIn.ts', import.meta.url).pathname,
            },
          ],
        },
    // The shell serves the bundle from its own URI scheme, so asset URLs stay relative.
    base: './',
    // Bare pages for the browser tests of the overlay kit, the composer, the Markdown renderer and
    // the turn view.
    ...(mode === 'test-pages' ? { root: testPagesSource, publicDir: resolve(here, 'public') } : {}),
    build:
      mode === 'test-pages'
        ? {
            outDir: testPagesDist,
            emptyOutDir: true,
            sourcemap: false,
            rolldownOptions: {
              input: Object.fromEntries(
                readdirSync(testPagesSource)
                  .filter((name) => name.endsWith('.html'))
                  .map((name) => [name.replace(/\.html$/, ''), join(testPagesSource, name)]),
              ),
            },
          }
        : {
            outDir: 'dist',
            emptyOutDir: true,
            sourcemap: false,
            rolldownOptions: {
              input: { main: 'index.html' },
              // The engine client's answer schemas are built by calls of the schema library at module
              // level, and each glyph module of the icon set makes its component so; none has
              // effects, so a schema or an icon component no loaded code uses stays out of the bundle.
              treeshake: { manualPureFunctions: ['v', 'createLucideIcon'] },
            },
          },
    test: {
      root: here,
      restoreMocks: true,
      // One generous limit for every test and hook: on a loaded machine booting the app alone can
      // take many seconds, and tests decide by awaited states, not by how long they took.
      testTimeout: 120_000,
      hookTimeout: 120_000,
      maxWorkers: TEST_WORKERS,
      // Loading jsdom is most of a test file's start, and on a loaded machine a worker that takes
      // a minute to start fails its files unrun. So the view tests run in VM contexts: each file
      // gets a fresh page and module graph inside a worker that loaded jsdom once. The engine
      // client's tests (and the demo engine's contract test) read answers through Node's fetch and
      // streams, whose objects come from outside any VM context, so they keep ordinary workers.
      // The plain model code needs no page, so its tests run in Node, in VM contexts too: one
      // worker serves many files instead of a process started for each. A model test that does use
      // a page says so with a `@vitest-environment jsdom` comment. Each benchmark runs once: one
      // that draws a view (`.bench.tsx`) in the views' page, the others in Node.
      projects: [
        {
          extends: true,
          test: {
            name: 'views',
            pool: 'vmThreads',
            environment: 'jsdom',
            include: ['src/**/*.test.{ts,tsx}'],
            exclude: ['src/**/model/**', ...CLIENT_TESTS],
            setupFiles: ['src/testSetup.ts'],
            benchmark: { include: ['src/**/*.bench.tsx'] },
          },
        },
        {
          extends: true,
          test: {
            name: 'client',
            environment: 'jsdom',
            include: CLIENT_TESTS,
            setupFiles: ['src/testSetup.ts'],
            benchmark: { include: [] },
          },
        },
        {
          extends: true,
          test: {
            name: 'models',
            pool: 'vmThreads',
            environment: 'node',
            include: ['src/**/model/**/*.test.{ts,tsx}'],
            benchmark: { include: ['src/**/*.bench.ts'] },
          },
        },
        // The tooling's own configuration (the lint rules), beside the files it configures.
        {
          extends: true,
          test: { name: 'config', environment: 'node', include: ['*.test.ts'], benchmark: { include: [] } },
        },
      ],
    },
  };
});
