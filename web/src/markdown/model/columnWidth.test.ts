import { describe, expect, it } from 'vitest';
import { clampWidth, sideColumnMax, widthFromStored } from './columnWidth';
import { readPreviewHeight } from './previewHeight';

describe('clampWidth', () => {
  it.each([
    [500, 500],
    [100, 360],
    [5000, 1200],
    [Number.NaN, 360],
    ['700', 360],
    [undefined, 360],
    [Number.POSITIVE_INFINITY, 1200],
  ])('%j → %j', (width, expected) => {
    expect(clampWidth(width)).toBe(expected);
  });
});

describe('widthFromStored', () => {
  it.each([
    [null, 560],
    ['', 560],
    ['  ', 560],
    ['abc', 560],
    ['12px', 560],
    ['5000', 1200],
    ['100', 360],
    ['640', 640],
    ['640.5', 640.5],
  ])('%j → %j', (stored, expected) => {
    expect(widthFromStored(stored, 560, 360, 1200)).toBe(expected);
  });
});

describe('sideColumnMax', () => {
  it.each([
    [1000, 624],
    [700, 440],
    [10000, 1200],
  ])('a split area of %i px lets the column grow to %i px', (split, expected) => {
    expect(sideColumnMax(split)).toBe(expected);
  });
});

describe('readPreviewHeight', () => {
  it.each([
    [{ type: 'orvia-preview-height', h: 480 }, 480],
    [{ type: 'orvia-preview-height', h: 0 }, 0],
    [{ type: 'orvia-preview-height', h: '480' }, undefined],
    [{ type: 'orvia-preview-height', h: Number.NaN }, undefined],
    [{ type: 'orvia-preview-height', h: Number.POSITIVE_INFINITY }, undefined],
    [{ type: 'orvia-preview-height', h: -5 }, undefined],
    [{ type: 'orvia-preview-height ', h: 480 }, undefined],
    [{ h: 480 }, undefined],
    ['orvia-preview-height', undefined],
    [null, undefined],
  ])('%j', (data, expected) => {
    expect(readPreviewHeight(data)).toBe(expected);
  });
});
