import { readFileSync } from 'node:fs';
import { loadEnv, type Plugin } from 'vite';
import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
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

export default defineConfig(({ mode }) => {
  const env = loadEnv(mode, process.cwd(), 'VITE_ORVIA_SIGNIN_');
  const signInBuilt = SIGN_IN_SETTINGS.every((key) => (env[key] ?? '') !== '');
  return {
    plugins: [react(), thirdPartyNoticesModule(signInBuilt)],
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
    build: {
      outDir: 'dist',
      emptyOutDir: true,
      sourcemap: false,
      rolldownOptions: {
        // kit-test.html, composer-test.html, markdown-test.html and turns-test.html are bare pages
        // for the browser tests of the overlay kit, the composer, the Markdown renderer with the
        // report preview and the turn view, platform-check.html one for the shell's check of what
        // its own scheme may reach.
        input: {
          main: 'index.html',
          'kit-test': 'kit-test.html',
          'composer-test': 'composer-test.html',
          'markdown-test': 'markdown-test.html',
          'turns-test': 'turns-test.html',
          'platform-check': 'platform-check.html',
        },
      },
    },
    test: {
      environment: 'jsdom',
      include: ['src/**/*.test.{ts,tsx}'],
      setupFiles: ['src/testSetup.ts'],
      restoreMocks: true,
      // The machine is shared; a test that renders a large tree can pass 5 s under load.
      testTimeout: 15_000,
    },
  };
});
