// The browser tests' one set-up for a stub engine: `stubEngine(routes)` starts one for the test,
// points the test's page (or the pages given) at it before they load, and stops it when the test
// ends, passed or not. `pageOfItsOwn()` is a page in a browser context of its own, closed then too:
// two programs that share nothing but the engine.
import { test as base, type BrowserContext, type Page } from '@playwright/test';
import { pointPageAt, startStubEngine, type StubEngine, type StubRoutes } from './stubEngine';

export { expect } from '@playwright/test';

export interface StubEngineOptions {
  port?: number;
  /** The pages that talk to this engine; the test's own page when not given. */
  pages?: Page[];
}

export type StartStubEngine = (routes: StubRoutes, options?: StubEngineOptions) => Promise<StubEngine>;

export const test = base.extend<{ stubEngine: StartStubEngine; pageOfItsOwn: () => Promise<Page> }>({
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
