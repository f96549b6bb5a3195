import { renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { Attachment } from '../api';
import { defaultSeedPlaceholder } from './model/screenshotChat';
import { SCREENSHOT_FAILED, useScreenshotCapture } from './useScreenshotCapture';

const global = window as unknown as Record<string, unknown>;
const PNG = 'data:image/png;base64,iVBORw0KGgo=';

/** A stand-in for the shell's bridge that records listeners and their removal. */
function fakeShell() {
  const handlers: ((record: unknown) => void)[] = [];
  const removed = vi.fn();
  let settle: (() => void) | undefined;
  const gate = new Promise<void>((resolve) => (settle = resolve));
  global.__ORVIA_SHELL__ = {
    invoke: async () => null,
    listen: async (event: string, handler: (record: unknown) => void) => {
      await gate;
      if (event === 'screenshot-captured') handlers.push(handler);
      return removed;
    },
  };
  return {
    handlers,
    removed,
    subscribed: () => settle?.(),
    emit: (payload: unknown) => handlers.forEach((h) => h({ event: 'screenshot-captured', id: 1, payload })),
  };
}

afterEach(() => {
  delete global.__ORVIA_SHELL__;
});

function setup(uploadFile: (file: File) => Promise<Attachment>) {
  const send = vi.fn();
  const focusComposer = vi.fn();
  const client = { uploadFile: vi.fn(uploadFile) };
  const hook = renderHook(() => useScreenshotCapture({ client, send, focusComposer }));
  return { send, focusComposer, client, hook };
}

describe('useScreenshotCapture', () => {
  it('uploads the PNG under its name and prefills the seed prompt, once per event', async () => {
    const shell = fakeShell();
    const { send, focusComposer, client } = setup(async (file) => ({ id: 'up-1', name: `stored-${file.name}` }));
    shell.subscribed();
    await waitFor(() => expect(shell.handlers).toHaveLength(1));
    shell.emit({ dataUrl: PNG, name: 'screenshot.png' });
    await waitFor(() => expect(focusComposer).toHaveBeenCalledTimes(1));
    const file = client.uploadFile.mock.calls[0][0];
    expect([file.name, file.type]).toEqual(['screenshot.png', 'image/png']);
    expect(send).toHaveBeenCalledWith({
      messages: [{ role: 'user', content: defaultSeedPlaceholder }],
      attachments: [{ id: 'up-1', name: 'stored-screenshot.png', text: '' }],
    });
  });

  it.each([
    ['a remote address', { dataUrl: 'https://example.invalid/shot.png', name: 'x.png' }],
    ['another image type', { dataUrl: 'data:image/svg+xml;base64,PHN2Zz4=', name: 'x.svg' }],
    ['no payload', undefined],
  ])('logs and drops %s without uploading', async (_case, payload) => {
    const shell = fakeShell();
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { send, client } = setup(async () => ({ id: 'x', name: 'x' }));
    shell.subscribed();
    await waitFor(() => expect(shell.handlers).toHaveLength(1));
    shell.emit(payload);
    await waitFor(() => expect(error).toHaveBeenCalledWith(SCREENSHOT_FAILED, expect.any(Error)));
    expect(client.uploadFile).not.toHaveBeenCalled();
    expect(send).not.toHaveBeenCalled();
  });

  it('prefills nothing when the view goes away during the upload', async () => {
    const shell = fakeShell();
    let finish: (a: Attachment) => void = () => {};
    const { send, focusComposer, hook } = setup(() => new Promise((resolve) => (finish = resolve)));
    shell.subscribed();
    await waitFor(() => expect(shell.handlers).toHaveLength(1));
    shell.emit({ dataUrl: PNG, name: 'screenshot.png' });
    hook.unmount();
    expect(shell.removed).toHaveBeenCalledTimes(1);
    finish({ id: 'late', name: 'late.png' });
    await new Promise((r) => setTimeout(r, 0));
    expect(send).not.toHaveBeenCalled();
    expect(focusComposer).not.toHaveBeenCalled();
  });

  it('removes a subscription that completes after the view went away', async () => {
    const shell = fakeShell();
    const { hook } = setup(async () => ({ id: 'x', name: 'x' }));
    hook.unmount();
    shell.subscribed();
    await waitFor(() => expect(shell.removed).toHaveBeenCalledTimes(1));
  });

  it('makes no subscription when disabled', async () => {
    const listen = vi.fn();
    global.__ORVIA_SHELL__ = { invoke: async () => null, listen };
    renderHook(() =>
      useScreenshotCapture({ client: { uploadFile: vi.fn() }, send: vi.fn(), focusComposer: vi.fn(), enabled: false }),
    );
    expect(listen).not.toHaveBeenCalled();
  });
});
