// Code the first screen does not show: each area is its own chunk, loaded when one of its views
// or dialogs is first drawn, or earlier by `prefetchAreas` once the page is idle, so that the
// first use rarely waits for it.
import { createElement, lazy, useEffect, useState, type ComponentType } from 'react';

export interface LazyArea<M> {
  /** The area's module; one load, shared by every caller. A failed load is tried again next time. */
  load(): Promise<M>;
  /** The module once it has loaded. */
  loaded(): M | undefined;
  /** Settles once the module has loaded, whoever loaded it; starts no load of its own. */
  whenLoaded(): Promise<M>;
}

export function lazyArea<M>(importer: () => Promise<M>): LazyArea<M> {
  let loading: Promise<M> | null = null;
  let module: M | undefined;
  let arrived: (module: M) => void = () => {};
  const arrival = new Promise<M>((resolve) => (arrived = resolve));
  return {
    load: () =>
      (loading ??= importer()
        .then((loadedModule) => {
          module = loadedModule;
          arrived(loadedModule);
          return loadedModule;
        })
        .catch((error: unknown) => {
          loading = null;
          throw error;
        })),
    loaded: () => module,
    whenLoaded: () => arrival,
  };
}

/**
 * A part of an area's module, for areas that share one chunk: it loads with the chunk, so once any
 * of them has loaded it, all of them count as loaded.
 */
export function areaPart<M, P>(area: LazyArea<M>, pick: (module: M) => P): LazyArea<P> {
  // Picked once, so that a part built by `pick` (a component, say) keeps its identity.
  let picked: { part: P } | undefined;
  const part = (module: M) => (picked ??= { part: pick(module) }).part;
  return {
    load: () => area.load().then(part),
    loaded: () => {
      const module = area.loaded();
      return module === undefined ? undefined : part(module);
    },
    whenLoaded: () => area.whenLoaded().then(part),
  };
}

/**
 * How many failed loads error boundaries have shown. A part whose load failed asks again on its
 * next use once any failure has been shown since, so that two parts of one place (which shows only
 * the first failure) both come back on its one "Try again".
 */
let failuresShown = 0;

/** Thrown where a lazy component is drawn whose area's code could not be loaded. */
export class AreaLoadError extends Error {
  constructor(
    cause: unknown,
    readonly area: LazyArea<unknown>,
  ) {
    super('the code of this part could not be loaded', { cause });
  }

  /** Told by the error boundary that shows the failure: from then on a new use asks again. */
  shown(): void {
    failuresShown += 1;
  }
}

/**
 * One component of a lazy area. Drawn before the area has loaded it suspends until then (a failed
 * load throws an `AreaLoadError`); drawn after (a prefetched area) it renders at once.
 */
export function lazyComponent<M, P extends object>(area: LazyArea<M>, pick: (module: M) => ComponentType<P>) {
  // What the uses draw while the area loads, one per attempt to load it. A failed attempt is kept
  // until a boundary has shown a failure since, so that the renders in between do not ask again,
  // and forgotten then, so that the next use does.
  let attempt: { component: ComponentType<P>; failedAt?: number } | null = null;
  const startAttempt = () => {
    const started: { component: ComponentType<P>; failedAt?: number } = {
      // eslint-disable-next-line no-restricted-syntax -- the one loader, which asks again after a failure
      component: lazy(() =>
        area
          .load()
          .then((module) => ({ default: pick(module) }))
          .catch((cause: unknown) => {
            started.failedAt = failuresShown;
            throw new AreaLoadError(cause, area);
          }),
      ),
    };
    return started;
  };
  return function LazyComponent(props: P) {
    // Decided once per mount, so a component never changes type (and state) under its user.
    const [Component] = useState(() => {
      const module = area.loaded();
      if (module !== undefined) return pick(module);
      if (attempt?.failedAt !== undefined && failuresShown > attempt.failedAt) attempt = null;
      return (attempt ??= startAttempt()).component;
    });
    return createElement(Component, props);
  };
}

/**
 * The area's module while `wanted`, loaded then if it has not come yet; undefined until it has.
 * For a part that must not show before its code is there (a popover that takes the focus when it
 * opens, an icon). A failed load is told, and asked for again the next time `wanted` turns true;
 * the module is given as soon as any other use has loaded it.
 */
export function useLoadedWhen<M>(area: LazyArea<M>, wanted: boolean): M | undefined {
  const [, arrived] = useState(0);
  const module = area.loaded();
  useEffect(() => {
    if (!wanted || module !== undefined) return;
    let live = true;
    const redraw = () => live && arrived((count) => count + 1);
    area
      .load()
      .then(redraw)
      .catch((failure: unknown) => {
        console.warn('the code of this part could not be loaded', failure);
        void area.whenLoaded().then(redraw);
      });
    return () => {
      live = false;
    };
  }, [area, wanted, module]);
  return wanted ? module : undefined;
}

/** Time-outs for pages without `requestIdleCallback` (WebKitGTK). */
const IDLE_FALLBACK_MS = 500;

/**
 * Loads the areas once the page has nothing else to do; returns a function that cancels a
 * prefetch that has not begun. A failed prefetch is left to the first real use, which asks again.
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
