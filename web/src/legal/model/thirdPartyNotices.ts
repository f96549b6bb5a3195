// The Third-Party Notices, generated at build time from the project's own lists: the interface's
// npm dependencies with the licence of their installed metadata, and the libraries the shell
// links. A component without a licence fails the build rather than shipping an empty notice.

export interface PackageNotice {
  name: string;
  version: string;
  /** The `license` of the installed package metadata. */
  license: string | undefined;
  /** Set when the package is listed but not part of this build, saying why. */
  absentBecause?: string;
}

export interface LibraryNotice {
  /** The pkg-config module (or find_package name) of the shell's build. */
  module: string;
  name: string;
  license: string;
  /** Reached through this linked module's own dependencies. */
  through?: string;
}

/** Reads `module | name | licence [| through <module>]` rows; `#` starts a comment line. */
export function parseLibraryList(text: string): LibraryNotice[] {
  return text
    .split('\n')
    .map((line) => line.trim())
    .filter((line) => line !== '' && !line.startsWith('#'))
    .map((line) => {
      const [module = '', name = '', license = '', via] = line.split('|').map((cell) => cell.trim());
      if (module === '' || name === '' || license === '') {
        throw new Error(`third-party notices: incomplete library row "${line}"`);
      }
      if (via === undefined) return { module, name, license };
      const through = /^through\s+(\S+)$/.exec(via)?.[1];
      if (!through) throw new Error(`third-party notices: unreadable row "${line}"`);
      return { module, name, license, through };
    });
}

/** The modules a CMake file links: every pkg_check_modules module and the library find_packages. */
export function linkedModules(cmake: string): string[] {
  const modules: string[] = [];
  for (const match of cmake.matchAll(/pkg_check_modules\(([^)]*)\)/g)) {
    const words = (match[1] ?? '').trim().split(/\s+/).slice(1);
    modules.push(...words.filter((word) => !/^(REQUIRED|QUIET|IMPORTED_TARGET|GLOBAL|NO_CMAKE_PATH)$/.test(word)));
  }
  // Build tools and test frameworks are not shipped.
  const tooling = new Set(['PkgConfig', 'Threads', 'GTest', 'benchmark']);
  for (const match of cmake.matchAll(/find_package\((\S+)/g)) {
    const name = match[1] ?? '';
    if (!tooling.has(name)) modules.push(name);
  }
  return modules;
}

const HEAD = `# Third-Party Notices

orvia is built with the work of other people. This page lists the components of other parties in this build with their licences; each licence governs its component, and the licence texts ship with the components themselves.`;

const ENGINE = `## The engine

The engine and its SAP tool server are separate programs of the same product, started by the desktop program but not built with it. Their notices ship with those programs.`;

const FONTS_AND_ICONS = `## Typefaces and icons

- Inter, the interface typeface, through @fontsource-variable/inter — SIL Open Font License 1.1
- JetBrains Mono, the code typeface, through @fontsource/jetbrains-mono — SIL Open Font License 1.1
- Lucide, the icon set, through lucide-react — ISC`;

const NOTES = `## Notes

- The LGPL libraries of the shell are linked dynamically from the system; you may replace them with builds of your own.
- The typefaces may be used, shared and embedded freely, but not sold on their own; their names are reserved.
- Licences are given as SPDX identifiers; the full texts are in each component's package or in the system's documentation folder.`;

function packageLine(pkg: PackageNotice): string {
  if (!pkg.license) throw new Error(`third-party notices: no licence for ${pkg.name}`);
  const absent = pkg.absentBecause ? ` (not part of this build: ${pkg.absentBecause})` : '';
  return `- ${pkg.name} ${pkg.version} — ${pkg.license}${absent}`;
}

function libraryLine(lib: LibraryNotice): string {
  const through = lib.through ? `, through ${lib.through}` : '';
  return `- ${lib.name} (${lib.module}${through}) — ${lib.license}`;
}

export function thirdPartyNotices(packages: readonly PackageNotice[], libraries: readonly LibraryNotice[]): string {
  return [
    HEAD,
    ENGINE,
    `## The desktop program: interface components\n\n${packages.map(packageLine).join('\n')}`,
    `## The desktop program: shell libraries\n\n${libraries.map(libraryLine).join('\n')}`,
    FONTS_AND_ICONS,
    NOTES,
  ].join('\n\n');
}
