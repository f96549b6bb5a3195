// Every long list of the interface is drawn a screenful at once and the rest a batch every other
// frame, so that showing a list (a view opened, a tab chosen, the rail expanded, another filter)
// costs a screenful in one task however long the list is, and no frame holds both the layout of one
// batch and the drawing of the next. The rows drawn stay in the page, out of sight as
// placeholders of a row's size (`drawnRows.css`), so find in page, the keyboard and assistive
// technology reach every row once the batches are in. A change draws only the rows it touches.
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type HTMLAttributes,
  type ReactNode,
  type Ref,
  type RefObject,
} from 'react';
import './drawnRows.css';

/** Rows of about `rowSize` pixels that fill `height` pixels. */
const rowsIn = (height: number, rowSize: number) => Math.ceil(height / rowSize);

/**
 * The rows added by each batch after the first: half as many as the list shows, and a quarter of a
 * window's at least, so that a list shown in a sliver still has every row in a few dozen batches.
 * The browser draws in full the rows that come just below what shows, so a batch as large as what
 * shows would cost as much as the opening and its own layout besides.
 */
const batchOf = (first: number, rowSize: number) =>
  Math.max(Math.ceil(first / 2), rowsIn(window.innerHeight / 4, rowSize));

/**
 * Where what shows a list whose top is at `top` ends: the window's foot, or higher up the foot of
 * a scrolling box around it (one of a set largest height ends there at most). The list has no row
 * yet, so a box that ends within a row of its top is sized by what it holds and is passed over.
 */
function footShown(element: HTMLElement, top: number, rowSize: number): number {
  let foot = window.innerHeight;
  for (let box: HTMLElement | null = element; box; box = box.parentElement) {
    const style = getComputedStyle(box);
    if (style.overflowY !== 'auto' && style.overflowY !== 'scroll') continue;
    const shown = box.getBoundingClientRect();
    const tallest = parseFloat(style.maxHeight);
    if (!Number.isNaN(tallest)) foot = Math.min(foot, shown.top + tallest);
    else if (shown.bottom > top + rowSize) foot = Math.min(foot, shown.bottom);
  }
  return foot;
}

/**
 * The rows a list's element shows: those that fill it from its top to the foot of what shows it,
 * with the gap it sets between its rows; one for a list that starts below it, a window's for one
 * not laid out.
 */
function rowsShown(element: HTMLElement, rowSize: number): number {
  const box = element.getBoundingClientRect();
  if (box.width === 0 && box.height === 0 && box.top === 0) return rowsIn(window.innerHeight, rowSize);
  const top = Math.max(0, box.top);
  const height = footShown(element, top, rowSize) - top;
  const gap = parseFloat(getComputedStyle(element).rowGap) || 0;
  return Math.max(1, Math.ceil((height + gap) / (rowSize + gap)));
}

export interface DrawnRows {
  /** How many rows are drawn: the first ones, or the last ones of a list drawn from its end. */
  limit: number;
  fromEnd: boolean;
  /** Rows are inserted at `index`: those above stay, a screenful from there is drawn at once, the rest batch by batch. */
  growFrom(index: number): void;
}

export interface DrawnOptions {
  /** The last rows are drawn first and the earlier ones batch by batch: a log kept at its foot. */
  fromEnd?: boolean;
  /** The list's element, once drawn: the first rows are those that fill it from its top to the foot of what shows it. */
  element?: RefObject<HTMLElement | null>;
}

interface Drawn {
  list: string;
  /** How many rows are drawn. */
  count: number;
  /** The list's length when `count` was last set. */
  total: number;
}

/**
 * What is drawn once the list has `total` rows. A list that grows by a batch or less while it is
 * drawn whole (a row added), or at its drawn end, draws the new rows at once; one that grows by
 * more (its rows arrived, a filter cleared) goes on from what is drawn, `first` rows at least.
 */
function follow(drawn: Drawn, list: string, total: number, first: number, batch: number, fromEnd: boolean): Drawn {
  if (drawn.list !== list) return { list, count: first, total };
  if (drawn.total === total) return drawn;
  const grown = total - drawn.total;
  const whole = drawn.count >= drawn.total;
  if (grown > 0 && grown <= batch && (whole || fromEnd)) return { list, count: drawn.count + grown, total };
  return { list, count: Math.max(first, Math.min(drawn.count, total)), total };
}

/**
 * `total` rows of about `rowSize` pixels of the list named by `list`; another list starts again
 * with a screenful. With `element`, nothing is drawn until the list's place is known, before the
 * first paint: then the rows it shows.
 */
export function useDrawnRows(
  list: string,
  total: number,
  rowSize: number,
  { fromEnd = false, element }: DrawnOptions = {},
): DrawnRows {
  const [shown, setShown] = useState<number | null>(element ? null : rowsIn(window.innerHeight, rowSize));
  const first = shown ?? 0;
  const batch = batchOf(first, rowSize);
  const [drawn, setDrawn] = useState<Drawn>(() => ({ list, count: first, total }));
  const current = follow(drawn, list, total, first, batch, fromEnd);
  if (current !== drawn) setDrawn(current);
  const { count } = current;
  useLayoutEffect(() => {
    if (shown !== null) return;
    const el = element?.current;
    // A list is measured when its rows come: what stood in their place (a line saying they are
    // loading) has gone by then.
    if (total === 0) return;
    const rows = el ? rowsShown(el, rowSize) : rowsIn(window.innerHeight, rowSize);
    setShown(rows);
    setDrawn((state) => ({ ...state, count: Math.max(state.count, rows) }));
  }, [shown, element, rowSize, total]);
  useEffect(() => {
    if (count >= total || shown === null) return;
    // The next frame lays out and paints the rows just drawn; the next batch is drawn in the frame
    // after it, so a frame holds one or the other, never both.
    let frame = requestAnimationFrame(() => {
      frame = requestAnimationFrame(() =>
        setDrawn((state) => (state.list === list ? { ...state, count: state.count + batch } : state)),
      );
    });
    return () => cancelAnimationFrame(frame);
  }, [list, count, total, batch, shown]);
  // The rows inserted show where they are: a screenful of them at once.
  const atOnce = Math.max(first, batch);
  const growFrom = useCallback(
    (index: number) => setDrawn((state) => (state.count < index ? state : { ...state, count: index + atOnce })),
    [atOnce],
  );
  return { limit: count, fromEnd, growFrom };
}

/** The rows of `rows` that are drawn; `start` is the index of its first row in a list drawn in parts. */
export function drawnSlice<T>(rows: readonly T[], drawn: DrawnRows, start = 0): readonly T[] {
  const shown = Math.max(0, drawn.limit - start);
  if (shown >= rows.length) return rows;
  return drawn.fromEnd ? rows.slice(rows.length - shown) : rows.slice(0, shown);
}

/** The class and style of an element whose children are drawn rows of about `rowSize` pixels high. */
export function drawnRowsProps(rowSize: number, className?: string): { className: string; style: CSSProperties } {
  return {
    className: className ? `drawn-rows ${className}` : 'drawn-rows',
    style: { '--drawn-row-size': `${rowSize}px` } as CSSProperties,
  };
}

type ListElement = 'ul' | 'ol' | 'tbody' | 'div';

export interface DrawnListProps<T> extends Omit<HTMLAttributes<HTMLElement>, 'children'> {
  /** The element that holds the rows. */
  as: ListElement;
  /** Names the list: another name starts again with a screenful (another filter, another tab). */
  list: string;
  rows: readonly T[];
  /** About how high a row is, in pixels: the placeholders' size until a row has been laid out. */
  rowSize: number;
  /** The last rows are drawn first: a log kept at its foot. */
  fromEnd?: boolean;
  /** One row, keyed; `index` is its place in `rows`. */
  children(row: T, index: number): ReactNode;
  ref?: Ref<HTMLElement>;
}

/** The element of each row of `rows`, made when it is first drawn. */
class RowElements<T> {
  readonly #made = new Map<number, ReactNode>();
  constructor(
    private readonly rows: readonly T[],
    private readonly make: (row: T, index: number) => ReactNode,
  ) {}

  at(index: number): ReactNode {
    if (!this.#made.has(index)) this.#made.set(index, this.make(this.rows[index] as T, index));
    return this.#made.get(index);
  }
}

/** A list of `rows`, a screenful drawn at once and the rest a batch every other frame. */
export function DrawnList<T>({
  as: Element,
  list,
  rows,
  rowSize,
  fromEnd,
  children,
  className,
  style,
  ref,
  ...rest
}: DrawnListProps<T>) {
  const element = useRef<HTMLElement | null>(null);
  const drawn = useDrawnRows(list, rows.length, rowSize, { fromEnd, element });
  const props = drawnRowsProps(rowSize, className);
  const bothRefs = useCallback(
    (el: HTMLElement | null) => {
      element.current = el;
      if (typeof ref === 'function') return ref(el);
      if (ref) ref.current = el;
    },
    [ref],
  );
  // A row drawn once is the same element in each later batch, so a batch renders only its own rows;
  // new rows or another way of drawing them make every row afresh.
  const made = useMemo(() => new RowElements(rows, children), [rows, children]);
  const shown = drawnSlice(rows, drawn);
  const first = drawn.fromEnd ? rows.length - shown.length : 0;
  return (
    <Element {...rest} ref={bothRefs} className={props.className} style={{ ...props.style, ...style }}>
      {shown.map((_row, at) => made.at(first + at))}
    </Element>
  );
}
