// Every long list of the interface is drawn a screenful at once and the rest a batch per frame, so
// that showing a list (a view opened, a tab chosen, the rail expanded, another filter) costs a
// screenful in one task however long the list is. The rows drawn stay in the page, out of sight as
// placeholders of a row's size (`drawnRows.css`), so find in page, the keyboard and assistive
// technology reach every row once the batches are in. A change draws only the rows it touches.
import {
  useCallback,
  useEffect,
  useState,
  type CSSProperties,
  type HTMLAttributes,
  type ReactNode,
  type Ref,
} from 'react';
import './drawnRows.css';

/** Rows of about `rowSize` pixels that fill the window's height, and one more: drawn in the first frame and added in each later one. */
export function screenful(rowSize: number): number {
  return Math.ceil(window.innerHeight / rowSize) + 1;
}

export interface DrawnRows {
  /** Rows at this index of the list and past it are not drawn yet. */
  limit: number;
  /** Rows are inserted at `index`: those above stay, the ones from there on come batch by batch. */
  growFrom(index: number): void;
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
 * drawn whole (a row added) is drawn whole at once; one that grows by more (its rows arrived,
 * a filter cleared) goes on from what is drawn, a screenful at least.
 */
function follow(drawn: Drawn, list: string, total: number, screen: number): Drawn {
  if (drawn.list !== list) return { list, count: screen, total };
  if (drawn.total === total) return drawn;
  const whole = drawn.count >= drawn.total;
  const grown = total - drawn.total;
  const count = whole && grown > 0 && grown <= screen ? total : Math.max(screen, Math.min(drawn.count, total));
  return { list, count, total };
}

/** `total` rows of about `rowSize` pixels of the list named by `list`; another list starts again with a screenful. */
export function useDrawnRows(list: string, total: number, rowSize: number): DrawnRows {
  const screen = screenful(rowSize);
  const [drawn, setDrawn] = useState<Drawn>(() => ({ list, count: screen, total }));
  const current = follow(drawn, list, total, screen);
  if (current !== drawn) setDrawn(current);
  const { count } = current;
  useEffect(() => {
    if (count >= total) return;
    const frame = requestAnimationFrame(() =>
      setDrawn((state) => (state.list === list ? { ...state, count: state.count + screen } : state)),
    );
    return () => cancelAnimationFrame(frame);
  }, [list, count, total, screen]);
  const growFrom = useCallback(
    (index: number) => setDrawn((state) => (state.count < index ? state : { ...state, count: index + screen })),
    [screen],
  );
  return { limit: count, growFrom };
}

/** The first rows of `rows` that are drawn. */
export function drawnSlice<T>(rows: readonly T[], drawn: DrawnRows, start = 0): readonly T[] {
  const shown = Math.max(0, drawn.limit - start);
  return shown >= rows.length ? rows : rows.slice(0, shown);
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
  /** One row, keyed. */
  children(row: T, index: number): ReactNode;
  ref?: Ref<HTMLElement>;
}

/** A list of `rows`, a screenful drawn at once and the rest a batch per frame. */
export function DrawnList<T>({
  as: Element,
  list,
  rows,
  rowSize,
  children,
  className,
  style,
  ref,
  ...rest
}: DrawnListProps<T>) {
  const drawn = useDrawnRows(list, rows.length, rowSize);
  const props = drawnRowsProps(rowSize, className);
  return (
    <Element {...rest} ref={ref as Ref<never>} className={props.className} style={{ ...props.style, ...style }}>
      {drawnSlice(rows, drawn).map(children)}
    </Element>
  );
}
