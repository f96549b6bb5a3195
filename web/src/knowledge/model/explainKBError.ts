import { KBError, messageOf } from '../../api';

/** The text shown for a failed knowledge-base call; a 400 means the engine has no SAP connection. */
export function explainKBError(err: unknown): string {
  if (err instanceof KBError) {
    return err.status === 400 ? `${err.message} — configure the SAP connection in Settings.` : err.message;
  }
  return messageOf(err, 'unknown error');
}
