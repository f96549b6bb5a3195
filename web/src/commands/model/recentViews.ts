// The views the palette offers as recent ones, kept by the frame from its start.

export const MAX_RECENT_VIEWS = 4;

/** The visited views, most recent first, without repeats, at most four. */
export function pushRecentView<V>(recent: readonly V[], view: V): readonly V[] {
  if (recent[0] === view) return recent;
  return [view, ...recent.filter((v) => v !== view)].slice(0, MAX_RECENT_VIEWS);
}
