import { PREVIEW_HEIGHT_MESSAGE } from './themeTokens';

/** The height a report's message asks for, or none for anything that is not exactly that message. */
export function readPreviewHeight(data: unknown): number | undefined {
  if (typeof data !== 'object' || data === null) return undefined;
  const { type, h } = data as { type?: unknown; h?: unknown };
  if (type !== PREVIEW_HEIGHT_MESSAGE) return undefined;
  return typeof h === 'number' && Number.isFinite(h) && h >= 0 ? h : undefined;
}
