// The browser tests' one set-up for a stub engine: `stubEngine(routes)` starts one for the test,
// points the test's page at it before the page loads, and stops it when the test ends, passed or not.
import { test as base } from '@playwright/test';
import { pointPageAt, startStubEngine, type StubEngine, type StubRoutes } from './stubEngine';

export { expect } from '@playwright/test';

export type StartStubEngine = (routes: StubRoutes, options?: { port?: number }) => Promise<StubEngine>;

export const test = base.extend<{ stubEngine: StartStubEngine }>({
  stubEngine: async ({ page }, provide) => {
    const started: StubEngine[] = [];
    await provide(async (routes, options) => {
      const engine = await startStubEngine(routes, options);
      started.push(engine);
      await pointPageAt(page, engine);
      return engine;
    });
    for (const engine of started) engine.stop();
  },
});
