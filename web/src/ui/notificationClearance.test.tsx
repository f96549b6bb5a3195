import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { Drawer } from '../overlays';
import { clearanceObstacles, clearanceOffsets, type ClearanceBox } from './notificationClearance';

const viewport = { width: 1400, height: 900 };
const column = { width: 352, margin: 20 };

function box(edge: ClearanceBox['edge'], left: number, top: number, right: number, bottom: number): ClearanceBox {
  return { edge, left, top, right, width: right - left, height: bottom - top };
}

describe('clearanceOffsets', () => {
  it.each<[string, ClearanceBox[], { right: number; bottom: number }]>([
    ['nothing to keep clear of', [], { right: 0, bottom: 0 }],
    ['an 880 px drawer moves the column by 880', [box('right', 520, 0, 1400, 900)], { right: 880, bottom: 0 }],
    ['a 480 px drawer by 480', [box('right', 920, 0, 1400, 900)], { right: 480, bottom: 0 }],
    [
      'the widest of two drawers wins',
      [box('right', 920, 0, 1400, 900), box('right', 520, 0, 1400, 900)],
      { right: 880, bottom: 0 },
    ],
    [
      'a drawer wider than the room left stops at the window edge',
      [box('right', 200, 0, 1400, 900)],
      { right: 1008, bottom: 0 },
    ],
    [
      'a save bar under the column raises it by its height',
      [box('bottom', 240, 840, 1400, 900)],
      { right: 0, bottom: 60 },
    ],
    ['a bar left of the column stays uncovered anyway', [box('bottom', 240, 800, 1000, 900)], { right: 0, bottom: 0 }],
    ['a bar in the upper half is no foot bar', [box('bottom', 240, 100, 1400, 160)], { right: 0, bottom: 0 }],
    [
      'a hidden obstacle counts for nothing',
      [box('right', 1400, 0, 1400, 900), box('bottom', 0, 900, 0, 900)],
      { right: 0, bottom: 0 },
    ],
    [
      'beside a drawer, only bars under the moved column count',
      [box('right', 920, 0, 1400, 900), box('bottom', 240, 820, 600, 900), box('bottom', 920, 700, 1400, 900)],
      { right: 480, bottom: 80 },
    ],
  ])('%s', (_name, boxes, expected) => {
    expect(clearanceOffsets(boxes, viewport, column)).toEqual(expected);
  });
});

describe('drawers', () => {
  it.each([
    ['right', 1],
    ['left', 0],
  ] as const)('an open drawer on the %s registers its panel: %i', (side, count) => {
    const { rerender } = render(<Drawer open onClose={() => {}} ariaLabel="Run log" side={side} />);
    const panels = clearanceObstacles().filter((o) => o.edge === 'right');
    expect(panels).toHaveLength(count);
    if (count) expect(panels[0].element).toHaveAttribute('aria-label', 'Run log');
    rerender(<Drawer open={false} onClose={() => {}} ariaLabel="Run log" side={side} />);
    expect(clearanceObstacles()).toHaveLength(0);
  });
});
