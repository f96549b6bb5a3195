// Turns the desktop shell's `screenshot-captured` event into a prepared message in the open chat.
// One subscription for the view's whole life; nothing is prefilled once the view has gone.
import { useEffect, useRef } from 'react';
import type { Client } from '../api';
import { listenShellEvent } from '../desktop/shellBridge';
import { buildImageTurn, decodePngDataUrl, screenshotPayload, type ImageTurn } from './model/screenshotChat';

export const SCREENSHOT_EVENT = 'screenshot-captured';
export const SCREENSHOT_FAILED = 'screenshot capture handling failed';

export interface ScreenshotCaptureOptions {
  client: Pick<Client, 'uploadFile'>;
  send(turn: ImageTurn): void;
  focusComposer(): void;
  createChat?: () => void;
  decode?: (dataUrl: unknown) => Uint8Array<ArrayBuffer>;
  enabled?: boolean;
}

export function useScreenshotCapture(options: ScreenshotCaptureOptions): void {
  const latest = useRef(options);
  useEffect(() => {
    latest.current = options;
  });
  const enabled = options.enabled ?? true;

  useEffect(() => {
    if (!enabled) return;
    let gone = false;
    let unlisten: (() => void) | undefined;

    const handle = async (record: unknown) => {
      try {
        const { client, decode = decodePngDataUrl } = latest.current;
        const payload = screenshotPayload(record);
        const bytes = decode(payload.dataUrl);
        const file = new File([bytes], payload.name, { type: 'image/png' });
        const upload = await client.uploadFile(file);
        if (gone) return;
        latest.current.createChat?.();
        latest.current.send(buildImageTurn({ attachment: upload }));
        latest.current.focusComposer();
      } catch (err) {
        console.error(SCREENSHOT_FAILED, err);
      }
    };

    listenShellEvent(SCREENSHOT_EVENT, (record) => void handle(record))
      .then((stop) => {
        // Completed after the view went away: removed at once.
        if (gone) stop();
        else unlisten = stop;
      })
      .catch((err: unknown) => console.error('screenshot subscription failed', err));
    return () => {
      gone = true;
      unlisten?.();
    };
  }, [enabled]);
}
