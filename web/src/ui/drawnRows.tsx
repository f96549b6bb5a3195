// Every long list of the interface is drawn a screenful at once and the rest a batch per frame, so
// that showing a list (a view opened, a tab chosen, the rail expanded, another filter) costs a
// screenful in one task however long the list is. The rows drawn stay in the page, out of sight as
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

/** Rows of about `rowSize` pixels that fill `height` pixels, and one more. */
const rowsIn = (height: number, rowSize: number) => Math.ceil(height / rowSize) + 1;

/** Rows of about `rowSize` pixels that fill the window's height, and one more: added in each frame after the first. */
export function screenful(rowSize: number): number {
  return rowsIn(window.innerHeight, rowSize);
}

/**
 * The height of the window a list's element shows: from its top to the window's
 * foot; a row's height for a list that starts below it, the whole window for one not laid out.
 */
function heightShown(element: HTMLElement, rowSize: number): number {
  const box = element.getBoundingClientRect();
  if (box.width === 0 && box.height === 0 && box.top === 0) return window.innerHeight;
  return Math.max(rowSize, window.innerHeight - Math.max(0, box.top));
}

export interface DrawnRows {
  /** How many rows are drawn: the first ones, or the last ones of a list drawn from its end. */
  limit: number;
  fromEnd: boolean;
  /** Rows are inserted at `index`: those above stay, the ones from there on come batch by batch. */
  growFrom(index: number): void;
}

export interface DrawnOptions {
  /** The last rows are drawn first and the earlier ones batch by batch: a log kept at its foot. */
  fromEnd?: boolean;
  /** The list's element, once drawn: the first rows are those that fit between its top and the window's foot. */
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
  const batch = screenful(rowSize);
  const [height, setHeight] = useState<number | null>(element ? null : window.innerHeight);
  const first = height === null ? 0 : rowsIn(height, rowSize);
  const [drawn, setDrawn] = useState<Drawn>(() => ({ list, count: first, total }));
  const current = follow(drawn, list, total, first, batch, fromEnd);
  if (current !== drawn) setDrawn(current);
  const { count } = current;
  useLayoutEffect(() => {
    if (height !== null) return;
    const el = element?.current;
    // A list drawn only once it has rows is measured when they come.
    if (!el && total === 0) return;
    const shown = el ? heightShown(el, rowSize) : window.innerHeight;
    setHeight(shown);
    setDrawn((state) => ({ ...state, count: Math.max(state.count, rowsIn(shown, rowSize)) }));
  }, [height, element, rowSize, total]);
  useEffect(() => {
    if (count >= total || height === null) return;
    const frame = requestAnimationFrame(() =>
      setDrawn((state) => (state.list === list ? { ...state, count: state.count + batch } : state)),
    );
    return () => cancelAnimationFrame(frame);
  }, [list, count, total, batch, height]);
  const growFrom = useCallback(
    (index: number) => setDrawn((state) => (state.count < index ? state : { ...state, count: index + batch })),
    [batch],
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

/** A list of `rows`, a screenful drawn at once and the rest a batch per frame. */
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
