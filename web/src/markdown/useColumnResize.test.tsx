import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useColumnResize, type ColumnResizeOptions } from './useColumnResize';

const KEY = 'orvia.previewWidth';

function Column(options: ColumnResizeOptions) {
  const { width, dragging, handleProps } = useColumnResize(options);
  return (
    <div data-testid="column" data-width={width} data-dragging={dragging}>
      <div {...handleProps} />
    </div>
  );
}

const widthOf = () => Number(screen.getByTestId('column').dataset.width);

beforeEach(() => window.localStorage.clear());

describe('useColumnResize start and storage', () => {
  it.each([
    [null, 560],
    ['', 560],
    ['abc', 560],
    ['5000', 1200],
    ['100', 360],
    ['720', 720],
  ])('a stored %j starts at %i and is written back as decimal text', (stored, expected) => {
    if (stored !== null) window.localStorage.setItem(KEY, stored);
    const { result } = renderHook(() => useColumnResize({ storageKey: KEY }));
    expect(result.current.width).toBe(expected);
    expect(window.localStorage.getItem(KEY)).toBe(String(expected));
  });

  it('starts at the initial width and stays silent when the storage fails', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('full');
    });
    const { result } = renderHook(() => useColumnResize({ storageKey: 'orvia.specWidth', initial: 460 }));
    expect(result.current.width).toBe(460);
  });

  it('keeps nothing without a key', () => {
    renderHook(() => useColumnResize());
    expect(window.localStorage.length).toBe(0);
  });

  it('pulls the width back when the range narrows', () => {
    window.localStorage.setItem(KEY, '900');
    const { result, rerender } = renderHook((max: number) => useColumnResize({ storageKey: KEY, max }), {
      initialProps: 1200,
    });
    expect(result.current.width).toBe(900);
    rerender(624);
    expect(result.current.width).toBe(624);
    expect(window.localStorage.getItem(KEY)).toBe('624');
  });
});

describe('useColumnResize keys', () => {
  it.each([
    [{}, 'ArrowLeft', false, 576],
    [{}, 'ArrowRight', false, 544],
    [{}, 'ArrowLeft', true, 624],
    [{}, 'ArrowRight', true, 496],
    [{}, 'Home', false, 1200],
    [{}, 'End', false, 360],
    [{ invert: false }, 'ArrowLeft', false, 544],
    [{ invert: false }, 'ArrowRight', true, 624],
    [{ invert: false }, 'Home', false, 360],
    [{ invert: false }, 'End', false, 1200],
    [{ initial: 400 }, 'ArrowRight', true, 360],
  ])('%j %s (Shift %s) gives %i', (options, key, shiftKey, expected) => {
    render(<Column {...options} />);
    const handle = screen.getByRole('separator', { name: 'Resize preview' });
    const event = fireEvent.keyDown(handle, { key, shiftKey });
    expect(event).toBe(false); // consumed
    expect(widthOf()).toBe(expected);
  });

  it('leaves other keys alone', () => {
    render(<Column />);
    expect(fireEvent.keyDown(screen.getByRole('separator'), { key: 'Enter' })).toBe(true);
  });

  it('describes the handle to assistive technology', () => {
    render(<Column label="Resize specification" initial={460} />);
    const handle = screen.getByRole('separator', { name: 'Resize specification' });
    expect(handle).toHaveAttribute('aria-orientation', 'vertical');
    expect(handle).toHaveAttribute('aria-valuenow', '460');
    expect(handle).toHaveAttribute('aria-valuemin', '360');
    expect(handle).toHaveAttribute('aria-valuemax', '1200');
    expect(handle).toHaveAttribute('tabindex', '0');
  });
});

describe('useColumnResize dragging', () => {
  const press = (button: number, clientX: number) =>
    fireEvent.pointerDown(screen.getByRole('separator'), { button, clientX });
  const move = (clientX: number, buttons = 1) => act(() => void fireEvent.pointerMove(window, { clientX, buttons }));
  const dragging = () => screen.getByTestId('column').dataset.dragging;

  it('widens an inverted column as the pointer moves left, clamped, until release', () => {
    const listen = vi.spyOn(window, 'addEventListener');
    render(<Column />);
    expect(listen.mock.calls.filter(([type]) => type === 'pointermove')).toHaveLength(0);
    press(0, 800);
    expect(dragging()).toBe('true');
    move(700);
    expect(widthOf()).toBe(660);
    move(-2000);
    expect(widthOf()).toBe(1200);
    act(() => void fireEvent.pointerUp(window));
    expect(dragging()).toBe('false');
    move(900);
    expect(widthOf()).toBe(1200);
  });

  it('narrows a column that is not inverted as the pointer moves left', () => {
    render(<Column invert={false} />);
    press(0, 800);
    move(760);
    expect(widthOf()).toBe(520);
  });

  it.each([
    ['a move with no button held', () => move(700, 0)],
    ['a pointer cancel', () => act(() => void fireEvent.pointerCancel(window))],
  ])('ends the drag on %s', (_name, end) => {
    render(<Column />);
    press(0, 800);
    end();
    expect(dragging()).toBe('false');
    expect(widthOf()).toBe(560);
  });

  it('starts only on the primary button', () => {
    render(<Column />);
    press(2, 800);
    expect(dragging()).toBe('false');
  });
});
