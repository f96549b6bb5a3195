// The build marks a module free of effects only when it holds nothing but re-exports.
import { describe, expect, it } from 'vitest';
import { onlyReExports } from './reExports.ts';

const CASES: [string, string, boolean][] = [
  ['named re-exports', "export { Icon, type IconName } from './Icon';\nexport { Toast } from './Toast';", true],
  ['a list over several lines', "export {\n  DrawnList,\n  drawnSlice,\n} from './drawnRows';", true],
  ['everything and types only', "export * from './errors';\nexport type * from './types/chat';", true],
  ['a namespace', "export * as laterSurfaces from '../api/laterSurfaces';", true],
  ['comments around them', "// The entry.\n/** Its icons. */\nexport { Icon } from './Icon'; // and more", true],
  ['a stylesheet it loads', "import './catalog.css';\nexport { CatalogView } from './CatalogView';", false],
  ['a call at load', "export { THEMES } from './themes';\ninstallThemeStyles();", false],
  ['a value of its own', "export { Icon } from './Icon';\nexport const SIZE = 16;", false],
  ['an import it uses', "import { a } from './a';\nexport { b } from './b';\nexport const c = a;", false],
  ['a local list handed on', 'const a = 1;\nexport { a };', false],
  ['nothing at all', '// only a comment', false],
];

describe('onlyReExports', () => {
  it.each(CASES)('%s', (_what, code, expected) => {
    expect(onlyReExports(code)).toBe(expected);
  });
});
