// A long list shown a screenful at once and the rest a batch per frame, so that showing it (the
// rail expanded, the compact menu opened, another workspace chosen, a group opened) costs a
// screenful in one task however long the history is. Once every row is there it stays so, and a
// change draws only the rows it touches.
import { useCallback, useEffect, useState } from 'react';

/** Rows drawn in the first frame: more than the tallest rail shows. */
export const FIRST_ROWS = 40;
/** Rows added in each later frame. */
export const ROWS_PER_FRAME = 40;

export interface DrawnRows {
  /** Rows at this index of the list and past it are not drawn yet (Infinity once all are). */
  limit: number;
  /** Rows are inserted at `index`: those above stay, the ones from there on come batch by batch. */
  growFrom(index: number): void;
}

/** `total` rows of the list named by `list`; another list starts again with a screenful. */
export function useDrawnRows(list: string, total: number): DrawnRows {
  const first = () => ({ list, limit: total <= FIRST_ROWS ? Infinity : FIRST_ROWS });
  const [drawn, setDrawn] = useState(first);
  let current = drawn;
  if (drawn.list !== list) {
    current = first();
    setDrawn(current);
  }
  const { limit } = current;
  useEffect(() => {
    if (limit === Infinity) return;
    const frame = requestAnimationFrame(() =>
      setDrawn((state) => {
        const next = state.limit + ROWS_PER_FRAME;
        return { ...state, limit: next >= total ? Infinity : next };
      }),
    );
    return () => cancelAnimationFrame(frame);
  }, [limit, total]);
  const growFrom = useCallback(
    (index: number) => setDrawn((state) => ({ ...state, limit: Math.min(state.limit, index + FIRST_ROWS) })),
    [],
  );
  return { limit, growFrom };
}
