import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { linkedModules, parseLibraryList, thirdPartyNotices } from './thirdPartyNotices';

const read = (path: string) => readFileSync(new URL(path, import.meta.url), 'utf8');

describe('the shell library list', () => {
  const libraries = parseLibraryList(read('../../../../shell/third-party-libraries.txt'));
  const linked = linkedModules(read('../../../../shell/CMakeLists.txt'));

  it('names every module the shell links, and nothing it does not', () => {
    const direct = libraries.filter((lib) => !lib.through).map((lib) => lib.module);
    expect([...direct].sort()).toEqual([...linked].sort());
  });

  it('reaches every indirect library through a linked module', () => {
    for (const lib of libraries.filter((row) => row.through)) expect(linked).toContain(lib.through);
  });
});

describe('parseLibraryList', () => {
  it.each([
    ['a row without licence', 'x11 | libX11 |'],
    ['a row with an unreadable fourth cell', 'glib-2.0 | GLib | LGPL-2.1-or-later | via gtk'],
  ])('rejects %s', (_case, text) => {
    expect(() => parseLibraryList(text)).toThrow(/third-party notices/);
  });

  it('skips comments and blank lines', () => {
    expect(parseLibraryList('# c\n\nlibpng | libpng | libpng-2.0\n')).toEqual([
      { module: 'libpng', name: 'libpng', license: 'libpng-2.0' },
    ]);
  });
});

describe('thirdPartyNotices', () => {
  const lib = { module: 'x11', name: 'libX11', license: 'X11' };

  it('lists packages and libraries with their licences and marks what this build leaves out', () => {
    const text = thirdPartyNotices(
      [
        { name: 'react', version: '19.3.1', license: 'MIT' },
        { name: 'firebase', version: '12.19.0', license: 'Apache-2.0', absentBecause: 'no hosted sign-in settings' },
      ],
      [lib, { module: 'glib-2.0', name: 'GLib', license: 'LGPL-2.1-or-later', through: 'gtk+-3.0' }],
    );
    expect(text.split('\n')[0]).toBe('# Third-Party Notices');
    expect(text).toContain('- react 19.3.1 — MIT');
    expect(text).toContain('- firebase 12.19.0 — Apache-2.0 (not part of this build: no hosted sign-in settings)');
    expect(text).toContain('- libX11 (x11) — X11');
    expect(text).toContain('- GLib (glib-2.0, through gtk+-3.0) — LGPL-2.1-or-later');
    expect(text).not.toContain('|');
  });

  it('fails on a package without a licence', () => {
    expect(() => thirdPartyNotices([{ name: 'mystery', version: '1.0.0', license: undefined }], [lib])).toThrow(
      'third-party notices: no licence for mystery',
    );
  });
});
