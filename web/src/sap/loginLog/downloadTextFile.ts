// Offers generated text as a file download through a temporary object URL.

// The web view may fetch the object URL after the click returns; FileSaver-style grace time.
const REVOKE_AFTER_MS = 40_000;

export function downloadTextFile(name: string, text: string, type = 'text/plain'): void {
  const url = URL.createObjectURL(new Blob([text], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  link.rel = 'noopener';
  document.body.append(link);
  link.click();
  link.remove();
  window.setTimeout(() => URL.revokeObjectURL(url), REVOKE_AFTER_MS);
}
