import { useEffect, useLayoutEffect, useState, type RefObject } from 'react';
import { NO_MENTION, scanMention, type MentionScan } from './model/mentionScan';

const sameScan = (a: MentionScan, b: MentionScan) =>
  a.open === b.open && a.query === b.query && a.startIndex === b.startIndex;

/**
 * The mention at the field's caret. Read from the field itself after each committed change and
 * on every caret move; reading the raw input event instead would race the host's own update of
 * the value and lose the typed character.
 */
export function useMentionTrigger(fieldRef: RefObject<HTMLTextAreaElement | null>, value: string): MentionScan {
  const [scan, setScan] = useState<MentionScan>(NO_MENTION);

  useLayoutEffect(() => {
    const field = fieldRef.current;
    if (!field) return;
    const next = scanMention(field.value, field.selectionStart ?? field.value.length);
    setScan((prev) => (sameScan(prev, next) ? prev : next));
  }, [fieldRef, value]);

  useEffect(() => {
    const field = fieldRef.current;
    if (!field) return;
    const rescan = () => {
      const next = scanMention(field.value, field.selectionStart ?? field.value.length);
      setScan((prev) => (sameScan(prev, next) ? prev : next));
    };
    const onSelectionChange = () => {
      if (document.activeElement === field) rescan();
    };
    document.addEventListener('selectionchange', onSelectionChange);
    field.addEventListener('keyup', rescan);
    field.addEventListener('selectstart', rescan);
    return () => {
      document.removeEventListener('selectionchange', onSelectionChange);
      field.removeEventListener('keyup', rescan);
      field.removeEventListener('selectstart', rescan);
    };
  }, [fieldRef]);

  return scan;
}
