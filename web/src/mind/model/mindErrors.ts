import { MindError } from '../../api';

/** The engine's message for a Mind failure; the fixed text for anything else. */
export function mindErrorText(error: unknown, fallback: string): string {
  return error instanceof MindError && error.message ? error.message : fallback;
}
