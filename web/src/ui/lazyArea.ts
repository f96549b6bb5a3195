// Code the first screen does not show: each area is its own chunk, loaded when one of its views
// or dialogs is first drawn, or earlier by `prefetchAreas` once the page is idle, so that the
// first use rarely waits for it.
import { createElement, lazy, useState, type ComponentType } from 'react';

export interface LazyArea<M> {
  /** The area's module; one load, shared by every caller. A failed load is tried again next time. */
  load(): Promise<M>;
  /** The module once it has loaded. */
  loaded(): M | undefined;
}

export function lazyArea<M>(importer: () => Promise<M>): LazyArea<M> {
  let loading: Promise<M> | null = null;
  let module: M | undefined;
  return {
    load: () =>
      (loading ??= importer().then(
        (loadedModule) => (module = loadedModule),
        (error: unknown) => {
          loading = null;
          throw error;
        },
      )),
    loaded: () => module,
  };
}

/**
 * One component of a lazy area. Drawn before the area has loaded it suspends until then; drawn
 * after (a prefetched area) it renders at once, without a loading state in between.
 */
export function lazyComponent<M, P extends object>(area: LazyArea<M>, pick: (module: M) => ComponentType<P>) {
  const Suspending = lazy(() => area.load().then((module) => ({ default: pick(module) })));
  function Loaded(props: P) {
    return createElement(pick(area.loaded() as M), props);
  }
  return function LazyComponent(props: P) {
    // Decided once per mount, so a component never changes type (and state) under its user.
    const [loaded] = useState(() => area.loaded() !== undefined);
    return loaded ? createElement(Loaded, props) : createElement(Suspending, props);
  };
}

/** Time-outs for pages without `requestIdleCallback` (WebKitGTK). */
const IDLE_FALLBACK_MS = 500;

/**
 * Loads the areas once the page has nothing else to do; returns a function that cancels a
 * prefetch that has not begun. A failed prefetch is left to the first real use, which shows the
 * view's error state.
 */
export function prefetchAreas(areas: readonly LazyArea<unknown>[]): () => void {
  const run = () => {
    for (const area of areas) area.load().catch(() => {});
  };
  if (typeof window.requestIdleCallback === 'function') {
    const handle = window.requestIdleCallback(run);
    return () => window.cancelIdleCallback(handle);
  }
  const handle = window.setTimeout(run, IDLE_FALLBACK_MS);
  return () => window.clearTimeout(handle);
}
