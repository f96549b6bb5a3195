// A screenshot from the desktop shell becomes a prepared message: an uploaded PNG and a seed prompt.
import type { Attachment } from '../../api';

export interface ScreenshotPayload {
  dataUrl: string;
  name: string;
}

export const defaultSeedPlaceholder = 'I captured this screenshot — what does it show, and what should I look at?';

const PNG_DATA_URL = 'data:image/png;base64,';

export interface ImageTurn {
  messages: { role: 'user'; content: string }[];
  /** No text: the engine hands an image to the model only when its attachment has none. */
  attachments: { id: string; name: string; text: string }[];
}

export function buildImageTurn({
  attachment,
  seed,
}: {
  attachment: Pick<Attachment, 'id' | 'name'>;
  seed?: string;
}): ImageTurn {
  return {
    messages: [{ role: 'user', content: seed || defaultSeedPlaceholder }],
    attachments: [{ id: attachment.id ?? '', name: attachment.name, text: '' }],
  };
}

/** Only a PNG data URL is taken, decoded here; nothing is ever fetched. */
export function decodePngDataUrl(dataUrl: unknown): Uint8Array<ArrayBuffer> {
  if (typeof dataUrl !== 'string' || !dataUrl.startsWith(PNG_DATA_URL)) {
    throw new Error('screenshot is not a PNG data URL');
  }
  const binary = atob(dataUrl.slice(PNG_DATA_URL.length));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

/** The event's payload when it has the expected shape. */
export function screenshotPayload(event: unknown): ScreenshotPayload {
  const payload = (event as { payload?: unknown } | null)?.payload as Partial<ScreenshotPayload> | undefined;
  if (!payload || typeof payload.dataUrl !== 'string') throw new Error('screenshot event without a data URL');
  return {
    dataUrl: payload.dataUrl,
    name: typeof payload.name === 'string' && payload.name ? payload.name : 'screenshot.png',
  };
}
