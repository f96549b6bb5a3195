// Whether a module only hands on other modules' exports, as a folder's index.ts does: the build
// marks such an entry as free of effects (vite.config.ts), so nothing of its own may be dropped.

/** One statement that hands on another module's exports: `export … from '…'`. */
const RE_EXPORT = /^export\s+(?:type\s+)?(?:\*(?:\s+as\s+[\w$]+)?|\{[^}]*\})\s+from\s+(['"])[^'"]+\1;?/;

/** Whether a module's text, comments aside, is one or more statements that hand on other modules' exports, and nothing else. */
export function onlyReExports(code: string): boolean {
  let rest = code.replace(/\/\*[\s\S]*?\*\/|\/\/[^\n]*/g, '').trim();
  if (rest === '') return false;
  while (rest !== '') {
    const statement = RE_EXPORT.exec(rest);
    if (!statement) return false;
    rest = rest.slice(statement[0].length).trim();
  }
  return true;
}
