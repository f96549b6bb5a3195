import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Attachment, OCRTextResult } from '../../api';
import { resolveAttachmentOcr, uploadFiles } from './attachmentText';

const PENDING: Attachment = { id: 'att-1', name: 'scan.png', text: 'kept', ocrPending: true };

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('resolveAttachmentOcr', () => {
  it('asks every 1.5 s until the text is done', async () => {
    const answers: OCRTextResult[] = [{ state: 'pending' }, { state: 'pending' }, { state: 'done', text: 'read' }];
    const ocrAttachmentText = vi.fn(async () => answers.shift()!);
    const resolved = resolveAttachmentOcr({ ocrAttachmentText }, PENDING);
    await vi.advanceTimersByTimeAsync(3000);
    await expect(resolved).resolves.toEqual({ ...PENDING, ocrPending: false, text: 'read' });
    expect(ocrAttachmentText).toHaveBeenCalledTimes(3);
  });

  it.each([
    ['recognition failed', async () => ({ state: 'failed' as const })],
    ['done without text', async () => ({ state: 'done' as const })],
    ['the question failed', async () => Promise.reject(new Error('ocr: 500'))],
  ])('keeps the text when %s', async (_name, answer) => {
    await expect(resolveAttachmentOcr({ ocrAttachmentText: vi.fn(answer) }, PENDING)).resolves.toEqual({
      ...PENDING,
      ocrPending: false,
    });
  });

  it('gives up after 60 s', async () => {
    const ocrAttachmentText = vi.fn(async () => ({ state: 'pending' as const }));
    const resolved = resolveAttachmentOcr({ ocrAttachmentText }, PENDING);
    let settled = false;
    void resolved.then(() => (settled = true));
    await vi.advanceTimersByTimeAsync(58_500);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1_500);
    await expect(resolved).resolves.toEqual({ ...PENDING, ocrPending: false });
    expect(ocrAttachmentText).toHaveBeenCalledTimes(40);
  });

  it('returns attachments without an id or not waiting as they are', async () => {
    const ocrAttachmentText = vi.fn();
    for (const attachment of [
      { ...PENDING, id: undefined },
      { ...PENDING, ocrPending: false },
    ]) {
      await expect(resolveAttachmentOcr({ ocrAttachmentText }, attachment)).resolves.toBe(attachment);
    }
    expect(ocrAttachmentText).not.toHaveBeenCalled();
  });
});

describe('uploadFiles', () => {
  it('uploads one after another, skipping failures and reporting the last', async () => {
    const order: string[] = [];
    const uploadFile = vi.fn(async (file: File) => {
      order.push(`start ${file.name}`);
      await Promise.resolve();
      order.push(`end ${file.name}`);
      if (file.name.startsWith('bad')) throw new Error(`${file.name} too large`);
      return { id: file.name, name: file.name };
    });
    const files = ['a', 'bad1', 'b', 'bad2'].map((name) => new File(['x'], name));
    const outcome = await uploadFiles({ uploadFile }, files);
    expect(outcome).toEqual({
      uploaded: [
        { id: 'a', name: 'a' },
        { id: 'b', name: 'b' },
      ],
      error: 'upload failed: bad2 too large',
    });
    expect(order.slice(0, 3)).toEqual(['start a', 'end a', 'start bad1']);
  });
});
