// The lint's rule that keeps the demo engine out of the product, tried on probe files that exist
// only in memory.
import { fileURLToPath } from 'node:url';
import { ESLint } from 'eslint';
import { describe, expect, it } from 'vitest';

const eslint = new ESLint({ cwd: fileURLToPath(new URL('.', import.meta.url)) });

async function demoImportErrors(filePath: string, code: string) {
  const [result] = await eslint.lintText(code, { filePath });
  return result.messages.filter((m) => /fakeBridge|demo engine/.test(m.message)).map((m) => m.ruleId);
}

const STATIC = "import { deriveReadiness } from '../fakeBridge/readiness';\nexport const probe = deriveReadiness;\n";
const NESTED = "import { FakeBridgeClient } from '../../fakeBridge';\nexport const probe = FakeBridgeClient;\n";
const LAZY = "export const probe = () => import('../fakeBridge/readiness');\n";

describe('importing the demo engine', () => {
  it.each([
    ['an area', 'src/chat/probe.ts', STATIC],
    ['an area, lazily', 'src/chat/probe.ts', LAZY],
    ['an area, from deeper down', 'src/settings/panels/probe.ts', NESTED],
    ['a shared folder', 'src/ui/probe.tsx', STATIC],
    ['the frame', 'src/frame/probe.tsx', STATIC],
    ['the updater', 'src/updater/probe.ts', LAZY],
  ])('is refused in %s', async (_where, filePath, code) => {
    expect(await demoImportErrors(filePath, code)).toEqual(['import-x/no-restricted-paths']);
  });

  it('is refused in the client choice unless lazy', async () => {
    expect(await demoImportErrors('src/boot/createClient.ts', STATIC)).toEqual(['no-restricted-imports']);
    expect(await demoImportErrors('src/boot/createClient.ts', LAZY)).toEqual([]);
  });

  it.each([
    ['a test', 'src/chat/probe.test.ts', STATIC],
    ['a benchmark', 'src/settings/probe.bench.tsx', NESTED],
    ['a test page', 'src/testPages/probe.tsx', STATIC],
    ['a test helper', 'src/testing/probe.ts', STATIC],
  ])('is allowed in %s', async (_where, filePath, code) => {
    expect(await demoImportErrors(filePath, code)).toEqual([]);
  });
});
