// The browser tests' one set-up for a stub engine: `stubEngine(routes)` starts one for the test,
// points the test's page (or the pages given) at it before they load, and stops it when the test
// ends, passed or not. `pageOfItsOwn()` is a page in a browser context of its own, closed then too:
// two programs that share nothing but the engine. `openOnStub(routes)` starts one that takes a send
// and enters the test's page on it. The starter is this module's own, so a spec cannot start an
// engine that outlives it; the lint refuses a spec that starts a process itself.
import { test as base, expect, type BrowserContext, type Page } from '@playwright/test';
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { enterWithoutAccount } from './enterPage';
import {
  forgottenWrites,
  freePort,
  HEALTHY_ENGINE,
  WITH_PROVIDER,
  type StubEngine,
  type StubRoutes,
} from './stubEngine';

export { expect } from '@playwright/test';

const STUB = fileURLToPath(new URL('../../../testing/stub-engine/stub_engine.py', import.meta.url));

function canConnect(port: number): Promise<boolean> {
  return new Promise((done) => {
    const socket = connect(port, '127.0.0.1');
    socket.once('connect', () => {
      socket.destroy();
      done(true);
    });
    socket.once('error', () => done(false));
  });
}

/** Resolves once the stub accepts connections (a bare connect is not recorded as a request). */
async function waitUntilListening(stub: StubEngine): Promise<void> {
  const port = Number(new URL(stub.base).port);
  await expect.poll(() => canConnect(port), { message: `stub engine on ${stub.base} listens` }).toBe(true);
}

/** Starts the stub, on `port` when given. */
async function startStubEngine(routes: StubRoutes, options: { port?: number } = {}): Promise<StubEngine> {
  const forgotten = forgottenWrites(routes);
  if (forgotten.length > 0) throw new Error(`stub engine forgets what it accepted: ${forgotten.join('; ')}`);
  const dir = mkdtempSync(join(tmpdir(), 'orvia-stub-'));
  const routesFile = join(dir, 'routes.json');
  writeFileSync(routesFile, JSON.stringify(routes));
  const port = options.port ?? (await freePort());
  const child: ChildProcess = spawn('python3', [STUB, '--port', String(port)], {
    env: {
      ...process.env,
      STUB_ROUTES: routesFile,
      STUB_RECORD_DIR: join(dir, 'record'),
    },
    stdio: 'ignore',
  });
  return {
    base: `http://127.0.0.1:${port}`,
    requests() {
      const file = join(dir, 'record', 'requests.jsonl');
      if (!existsSync(file)) return [];
      return readFileSync(file, 'utf8')
        .split('\n')
        .filter((line) => line !== '')
        .map((line) => JSON.parse(line) as { method: string; target: string });
    },
    bodies(method, target) {
      const file = join(dir, 'record', 'requests.jsonl');
      if (!existsSync(file)) return [];
      return readFileSync(file, 'utf8')
        .split('\n')
        .filter((line) => line !== '')
        .map((line) => JSON.parse(line) as { method: string; target: string; raw_b64: string })
        .filter((entry) => entry.method === method && entry.target === target)
        .map((entry) => {
          const raw = Buffer.from(entry.raw_b64, 'base64').toString('utf8');
          return raw.slice(raw.indexOf('\r\n\r\n') + 4);
        });
    },
    async send(method, path) {
      await fetch(`http://127.0.0.1:${port}${path}`, { method });
    },
    stop() {
      child.kill('SIGKILL');
      rmSync(dir, { recursive: true, force: true });
    },
  };
}

/** Points the page at the stub before it loads (the frame reads the address at boot). */
async function pointPageAt(page: Page, stub: StubEngine): Promise<void> {
  await waitUntilListening(stub);
  await page.addInitScript((base) => {
    (window as unknown as Record<string, unknown>).__ORVIA_BRIDGE__ = base;
  }, stub.base);
}

export interface StubEngineOptions {
  port?: number;
  /** The pages that talk to this engine; the test's own page when not given. */
  pages?: Page[];
}

export type StartStubEngine = (routes: StubRoutes, options?: StubEngineOptions) => Promise<StubEngine>;

/** A healthy engine with a provider configured (a send passes its gates) and `routes`, the page entered on it. */
export type OpenOnStub = (routes: StubRoutes) => Promise<StubEngine>;

interface StubFixtures {
  stubEngine: StartStubEngine;
  openOnStub: OpenOnStub;
  pageOfItsOwn: () => Promise<Page>;
}

export const test = base.extend<StubFixtures>({
  stubEngine: async ({ page }, provide) => {
    const started: StubEngine[] = [];
    await provide(async (routes, { port, pages = [page] } = {}) => {
      const engine = await startStubEngine(routes, { port });
      started.push(engine);
      for (const each of pages) await pointPageAt(each, engine);
      return engine;
    });
    for (const engine of started) engine.stop();
  },
  openOnStub: async ({ page, stubEngine }, provide) => {
    await provide(async (routes) => {
      const engine = await stubEngine({ ...HEALTHY_ENGINE, ...WITH_PROVIDER, ...routes });
      await enterWithoutAccount(page);
      return engine;
    });
  },
  pageOfItsOwn: async ({ browser }, provide) => {
    const contexts: BrowserContext[] = [];
    await provide(async () => {
      const context = await browser.newContext();
      contexts.push(context);
      return context.newPage();
    });
    for (const context of contexts) await context.close();
  },
});
