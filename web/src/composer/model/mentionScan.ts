export interface MentionScan {
  open: boolean;
  /** The text between the "@" and the caret. */
  query: string;
  /** Index of the "@"; -1 when closed. */
  startIndex: number;
}

export const NO_MENTION: MentionScan = { open: false, query: '', startIndex: -1 };

const isSpace = (ch: string) => /\s/.test(ch);

/**
 * The mention being typed at the caret, if any. An "@" opens one only at the start of the text or
 * after white space, so an address such as "me@host" never does; white space before the caret
 * ends the walk.
 */
export function scanMention(text: string, caret: number): MentionScan {
  const end = Math.min(caret, text.length);
  for (let i = end - 1; i >= 0; i--) {
    const ch = text[i];
    if (isSpace(ch)) return NO_MENTION;
    if (ch === '@') {
      if (i === 0 || isSpace(text[i - 1])) {
        return { open: true, query: text.slice(i + 1, end), startIndex: i };
      }
      return NO_MENTION;
    }
  }
  return NO_MENTION;
}
