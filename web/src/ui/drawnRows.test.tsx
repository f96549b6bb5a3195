import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useRef } from 'react';
import { DrawnList, drawnSlice, useDrawnRows } from './drawnRows';

const rowsOf = (count: number, prefix = 'r') => Array.from({ length: count }, (_, i) => `${prefix}${i}`);

function list(rows: readonly string[], name = 'list', fromEnd = false) {
  return (
    <DrawnList as="ul" list={name} rows={rows} rowSize={30} fromEnd={fromEnd} aria-label="Rows">
      {(row) => <li key={row}>{row}</li>}
    </DrawnList>
  );
}

describe('a drawn list', () => {
  let frames = new Map<number, FrameRequestCallback>();
  let handles = 0;
  const drawn = () => document.querySelectorAll('li').length;
  const nextFrame = () =>
    act(() => {
      const due = [...frames.values()];
      frames = new Map();
      for (const callback of due) callback(0);
    });
  const allFrames = () => {
    while (frames.size > 0) nextFrame();
  };
  beforeEach(() => {
    frames = new Map();
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => {
      frames.set(++handles, callback);
      return handles;
    });
    vi.stubGlobal('cancelAnimationFrame', (handle: number) => frames.delete(handle));
  });
  afterEach(() => vi.unstubAllGlobals());

  // Each case: the rows before, the rows after, how many are drawn at once, and at the end. A
  // screenful of rows 30 px high in jsdom's window of 768 px is 26 rows (the last shown in part).
  it.each<[string, readonly string[], string, readonly string[], number, number]>([
    ['its rows arrive after it is shown', [], 'list', rowsOf(500), 26, 500],
    ['a filter is cleared', rowsOf(3), 'list', rowsOf(300), 26, 300],
    ['another list takes its place', rowsOf(300), 'other', rowsOf(200, 'o'), 26, 200],
    ['one row is added to a list drawn whole', rowsOf(300), 'list', [...rowsOf(300), 'new'], 301, 301],
    ['one row is removed', rowsOf(300), 'list', rowsOf(299), 299, 299],
    ['a short list arrives', [], 'list', rowsOf(12), 12, 12],
  ])(
    'when %s, a screenful is drawn at once and the rest a batch every other frame',
    (_case, before, name, after, atOnce, all) => {
      const view = render(list(before));
      allFrames();
      view.rerender(list(after, name));
      expect(drawn()).toBe(atOnce);
      allFrames();
      expect(drawn()).toBe(all);
      expect(document.querySelector('li:last-child')?.textContent).toBe(after.at(-1));
    },
  );

  it('marks its rows as placeholders of the given size while out of sight', () => {
    render(list(rowsOf(2)));
    const ul = document.querySelector('ul');
    expect(ul?.className).toBe('drawn-rows');
    expect(ul?.style.getPropertyValue('--drawn-row-size')).toBe('30px');
  });

  // Each case: the rows before, the rows after, how many are drawn at once and the first of them.
  it.each<[string, readonly string[], readonly string[], number, string]>([
    ['its rows arrive after it is shown', [], rowsOf(500), 26, 'r474'],
    ['a row is appended while the earlier ones are still coming', rowsOf(500), [...rowsOf(500), 'new'], 27, 'r474'],
    ['a short log arrives', [], rowsOf(12), 12, 'r0'],
  ])('a log kept at its foot draws its last rows first when %s', (_case, before, after, atOnce, firstDrawn) => {
    const view = render(list(before, 'log', true));
    view.rerender(list(after, 'log', true));
    expect(drawn()).toBe(atOnce);
    expect(document.querySelector('li')?.textContent).toBe(firstDrawn);
    expect(document.querySelector('li:last-child')?.textContent).toBe(after.at(-1));
    allFrames();
    expect(drawn()).toBe(after.length);
    expect(document.querySelector('li')?.textContent).toBe('r0');
  });

  // Each case: how far down jsdom's window of 768 px the list is laid out, the rows of 30 px that
  // fill the rest, and those drawn two frames later: half as many again, a quarter of a window's (7)
  // at least. The frame between lays out what was drawn and draws nothing.
  it.each<[number, number, number]>([
    [668, 4, 11],
    [468, 10, 17],
    [168, 20, 30],
  ])('a list %i px down draws first the %i rows that fit above the window foot', (top, first, afterFrame) => {
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue(new DOMRect(0, top, 400, 0));
    render(list(rowsOf(500)));
    expect(drawn()).toBe(first);
    nextFrame();
    expect(drawn()).toBe(first);
    nextFrame();
    expect(drawn()).toBe(afterFrame);
    nextFrame();
    expect(drawn()).toBe(afterFrame);
    allFrames();
    expect(drawn()).toBe(500);
    vi.restoreAllMocks();
  });

  it('measures a list drawn only once its rows came when they come', () => {
    function Late({ rows }: { rows: readonly string[] }) {
      const element = useRef<HTMLUListElement>(null);
      const drawn = useDrawnRows('late', rows.length, 30, { element });
      if (rows.length === 0) return null;
      return (
        <ul ref={element}>
          {drawnSlice(rows, drawn).map((row) => (
            <li key={row}>{row}</li>
          ))}
        </ul>
      );
    }
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue(new DOMRect(0, 468, 400, 0));
    const view = render(<Late rows={[]} />);
    view.rerender(<Late rows={rowsOf(500)} />);
    expect(drawn()).toBe(10);
    allFrames();
    expect(drawn()).toBe(500);
    vi.restoreAllMocks();
  });

  it('makes each row once while the batches come in', () => {
    const rows = rowsOf(500);
    const made = vi.fn((row: string) => <li key={row}>{row}</li>);
    render(
      <DrawnList as="ul" list="list" rows={rows} rowSize={30}>
        {made}
      </DrawnList>,
    );
    allFrames();
    expect(drawn()).toBe(500);
    expect(made).toHaveBeenCalledTimes(500);
  });
});
