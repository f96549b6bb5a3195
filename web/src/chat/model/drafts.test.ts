import { describe, expect, it, vi } from 'vitest';
import { ChatDrafts, EMPTY_DRAFT } from './drafts';

const file = { id: 'att-1', name: 'plants.csv' };

describe('ChatDrafts', () => {
  it('keeps each chat its own draft', () => {
    const drafts = new ChatDrafts();
    drafts.update('c1', (d) => ({ ...d, text: 'Show the plants' }));
    drafts.update('c2', (d) => ({ ...d, attachments: [file] }));
    expect(drafts.get('c1')).toEqual({ text: 'Show the plants', attachments: [] });
    expect(drafts.get('c2')).toEqual({ text: '', attachments: [file] });
    expect(drafts.get('c3')).toBe(EMPTY_DRAFT);
  });

  it('gives the same object until the draft changes, and tells listeners only of changes', () => {
    const drafts = new ChatDrafts();
    const listener = vi.fn();
    drafts.subscribe(listener);
    drafts.update('c1', (d) => ({ ...d, text: 'a' }));
    const first = drafts.get('c1');
    drafts.update('c1', (d) => d);
    drafts.drop('c9');
    expect(drafts.get('c1')).toBe(first);
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it.each<[string, (drafts: ChatDrafts) => void]>([
    ['emptied', (drafts) => drafts.update('c1', () => EMPTY_DRAFT)],
    ['dropped', (drafts) => drafts.drop('c1')],
  ])('forgets a draft %s, and only that one', (_name, end) => {
    const drafts = new ChatDrafts();
    drafts.update('c1', (d) => ({ text: 'a', attachments: [file, ...d.attachments] }));
    drafts.update('c2', (d) => ({ ...d, text: 'b' }));
    end(drafts);
    expect(drafts.get('c1')).toBe(EMPTY_DRAFT);
    expect(drafts.get('c2').text).toBe('b');
  });
});
