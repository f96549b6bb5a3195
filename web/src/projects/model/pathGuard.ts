// A proposed file is written only inside the project folder: its path must be relative and
// must not climb out, whichever separator it uses.

export function isSafeRelativePath(path: string): boolean {
  if (path.trim() === '' || path.includes('\0')) return false;
  // Rooted ("/", "\", UNC "\\"), home-relative ("~") or on a drive ("C:").
  if (/^[/\\~]/.test(path) || /^[A-Za-z]:/.test(path)) return false;
  return !path.split(/[/\\]/).includes('..');
}
