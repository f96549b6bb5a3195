// jsdom lays nothing out and has no ResizeObserver; a view that measures its pane (the flow canvas)
// gets one that never reports.
import { vi } from 'vitest';

/** Puts an observer that never reports in place of ResizeObserver (undone by `vi.unstubAllGlobals`). */
export function stubResizeObserver(): void {
  vi.stubGlobal(
    'ResizeObserver',
    class {
      observe() {}
      unobserve() {}
      disconnect() {}
    },
  );
}
