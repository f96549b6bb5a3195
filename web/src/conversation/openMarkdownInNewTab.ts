// Opens a note as plain text in a new tab. The blob page has the app's origin, so it must stay
// text; with noopener `window.open` answers null, so the address is released on a timer that
// leaves the tab time to read it.
export const NOTE_DOCUMENT_TYPE = 'text/markdown;charset=utf-8';
export const RELEASE_AFTER_MS = 60_000;

export function openMarkdownInNewTab(content: string): void {
  const url = URL.createObjectURL(new Blob([content], { type: NOTE_DOCUMENT_TYPE }));
  window.open(url, '_blank', 'noopener');
  window.setTimeout(() => URL.revokeObjectURL(url), RELEASE_AFTER_MS);
}
