// A user who begins a save in a view and goes to another before the engine answers it: the engine
// holds the answer until the test sends RELEASE.
import { type Page } from '@playwright/test';
import { enterWithoutAccount } from './enterPage';
import { leaveFor } from './railViews';
import { HEALTHY_ENGINE, type StubEngine, type StubRoutes } from './stubEngine';
import { type StartStubEngine } from './stubTest';

/** The request that lets the engine answer what it holds (`hold_until: RELEASE`). */
export const RELEASE = 'POST /test/release';

export interface LeftView {
  /** The engine's answers besides a healthy one's; the save's is held until RELEASE. */
  routes: StubRoutes;
  /** Shows the view and begins the save; it ends with the save's request sent. */
  act(page: Page): Promise<void>;
  /** Where the user goes meanwhile. */
  elsewhere: string;
}

/** Enters the page on the engine, begins the save and leaves the view; the engine is returned. */
export async function saveAndLeave(page: Page, stubEngine: StartStubEngine, view: LeftView): Promise<StubEngine> {
  const engine = await stubEngine({ ...HEALTHY_ENGINE, ...view.routes });
  await enterWithoutAccount(page);
  await view.act(page);
  await leaveFor(page, view.elsewhere);
  return engine;
}

/** Lets the engine answer what it holds. */
export function release(engine: StubEngine): Promise<void> {
  const [method, path] = RELEASE.split(' ');
  return engine.send(method, path);
}
