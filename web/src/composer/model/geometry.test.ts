import { describe, expect, it } from 'vitest';
import { computeCaretCoords } from './caret';
import { OFF_SCREEN, placeMentionList } from './mentionPlacement';
import { isNearBottom } from './scroll';

describe('isNearBottom', () => {
  it.each([
    [1000, 520, 400, true],
    [1000, 519, 400, false],
    [0, 0, 0, true],
    [300, 0, 400, true],
  ])('content %i scrolled %i visible %i: %s', (scrollHeight, scrollTop, clientHeight, near) => {
    expect(isNearBottom({ scrollHeight, scrollTop, clientHeight })).toBe(near);
  });

  it('takes another threshold and counts a missing box as near', () => {
    expect(isNearBottom({ scrollHeight: 1000, scrollTop: 500, clientHeight: 400 }, 99)).toBe(false);
    expect(isNearBottom(null)).toBe(true);
  });
});

describe('computeCaretCoords', () => {
  it('adds the marker offset to the field box', () => {
    expect(computeCaretCoords({ field: { top: 500, left: 40 }, marker: { top: 36, left: 72 } })).toEqual({
      top: 536,
      left: 112,
    });
    expect(computeCaretCoords(null)).toBeNull();
  });
});

describe('placeMentionList', () => {
  const viewport = { width: 1000, height: 800 };
  const list = { width: 300, height: 200 };

  it.each([
    ['below when it fits', { top: 100, left: 50 }, list, { top: 130, left: 50 }],
    ['above when it does not fit below and more room is above', { top: 700, left: 50 }, list, { top: 490, left: 50 }],
    ['never above the top margin', { top: 120, left: 50 }, { width: 300, height: 700 }, { top: 150, left: 50 }],
    ['kept inside the right edge', { top: 100, left: 900 }, list, { top: 130, left: 692 }],
    ['kept inside the left edge', { top: 100, left: 2 }, list, { top: 130, left: 8 }],
    ['below while its size is unknown', { top: 700, left: 50 }, null, { top: 730, left: 50 }],
  ])('%s', (_name, caret, size, expected) => {
    expect(placeMentionList({ caret, lineHeight: 20, list: size, viewport })).toEqual(expected);
  });

  it('opens upward but stays at the margin when the list is taller than the room above', () => {
    expect(
      placeMentionList({ caret: { top: 600, left: 50 }, lineHeight: 20, list: { width: 300, height: 650 }, viewport }),
    ).toEqual({ top: 8, left: 50 });
  });

  it('goes off-screen without a caret', () => {
    expect(placeMentionList({ caret: null, lineHeight: 20, list, viewport })).toEqual(OFF_SCREEN);
  });
});
