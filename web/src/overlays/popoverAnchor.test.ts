import { describe, expect, it } from 'vitest';
import { resolvePopoverAnchor, type PopoverAlign, type PopoverPlacement } from './popoverAnchor';

// A trigger 30 px tall and 100 px wide in a 1200 x 900 viewport unless a case says otherwise.
function rect(o: {
  top?: number;
  bottom?: number;
  left?: number;
  right?: number;
  panelW?: number;
  panelH?: number;
  vw?: number;
  vh?: number;
  gap?: number;
  margin?: number;
}) {
  const top = o.top ?? 100;
  const bottom = o.bottom ?? top + 30;
  const left = o.left ?? 100;
  const right = o.right ?? left + 100;
  return {
    trigger: { top, bottom, left, right, width: right - left, height: bottom - top },
    panel: { width: o.panelW ?? 200, height: o.panelH ?? 300 },
    viewport: { width: o.vw ?? 1200, height: o.vh ?? 900 },
    gap: o.gap,
    margin: o.margin,
  };
}

describe('resolvePopoverAnchor', () => {
  it.each<[string, Parameters<typeof rect>[0], PopoverPlacement, PopoverAlign, object]>([
    ['preferred side and alignment fit', { top: 500, bottom: 530 }, 'up', 'start', { placement: 'up', align: 'start' }],
    ['up does not fit (306 needed, 100 above): flips down', {}, 'up', 'start', { placement: 'down', align: 'start' }],
    ['neither side fits: the roomier one (below)', { vh: 380 }, 'up', 'start', { placement: 'down', align: 'start' }],
    ['neither fits, a tie keeps the preferred side', { vh: 230 }, 'up', 'start', { placement: 'up', align: 'start' }],
    ['down does not fit: flips up', { top: 700, bottom: 730 }, 'down', 'start', { placement: 'up', align: 'start' }],
    [
      'need counts the gap: exactly enough stays',
      { top: 306, bottom: 336 },
      'up',
      'start',
      { placement: 'up', align: 'start' },
    ],
    [
      'a larger gap tips it over',
      { top: 306, bottom: 336, gap: 7 },
      'up',
      'start',
      { placement: 'down', align: 'start' },
    ],
    [
      'start has no room: flips to end',
      { left: 1000, right: 1100 },
      'down',
      'start',
      { placement: 'down', align: 'end' },
    ],
    ['end has no room: flips to start', { left: 10, right: 110 }, 'down', 'end', { placement: 'down', align: 'start' }],
    [
      'start room is exactly the width (1200-8-992)',
      { left: 992, right: 1092 },
      'down',
      'start',
      { placement: 'down', align: 'start' },
    ],
    [
      'neither alignment fits: roomier end, capped to its room',
      { left: 250, right: 350, panelW: 500, vw: 500 },
      'down',
      'start',
      { placement: 'down', align: 'end', maxWidth: 342 },
    ],
    [
      'the cap never goes below 120',
      { left: 50, right: 98, panelW: 400, vw: 140 },
      'down',
      'start',
      { placement: 'down', align: 'end', maxWidth: 120 },
    ],
    [
      'alignment tie keeps the preferred one',
      { left: 100, right: 200, panelW: 400, vw: 300 },
      'down',
      'end',
      { placement: 'down', align: 'end', maxWidth: 192 },
    ],
    [
      'a custom margin shrinks the room',
      { left: 980, right: 1080, margin: 30 },
      'down',
      'start',
      { placement: 'down', align: 'end' },
    ],
  ])('%s', (_name, r, placement, align, expected) => {
    expect(resolvePopoverAnchor(rect(r), placement, align)).toEqual(expected);
  });

  it('prefers down and start when nothing is asked', () => {
    expect(resolvePopoverAnchor(rect({ top: 400, bottom: 430 }))).toEqual({ placement: 'down', align: 'start' });
  });
});
