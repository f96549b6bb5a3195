import { describe, expect, it } from 'vitest';
import type { ZadtTovStatus } from '../../api';
import { chosenTovMode, queryLimitFrom, withQueryLimit } from './toolServer';
import { deployedLine, skipGitService, updatingNote, zadtTovReducer, type ZadtTovInstall } from './zadtTov';

const status = (over: Partial<ZadtTovStatus> = {}): ZadtTovStatus => ({
  systemId: 'sys-a',
  package: '$ZADT_TOV',
  installed: false,
  hasAbapGit: true,
  ...over,
});

describe('the ZADT_TOV installation', () => {
  const started = zadtTovReducer(null, { type: 'start', startId: 2, row: { id: 'sys-a', name: '', url: 'https://a' } });

  it('labels a row by name, else URL, else id, and walks probe → confirm → install → done', () => {
    expect(started).toMatchObject({ systemId: 'sys-a', label: 'https://a', phase: 'checking' });
    const confirm = zadtTovReducer(started, { type: 'probed', startId: 2, status: status() });
    expect(confirm?.phase).toBe('confirm');
    const installing = zadtTovReducer(confirm, { type: 'confirm' });
    expect(installing?.phase).toBe('installing');
    const done = zadtTovReducer(installing, {
      type: 'installed',
      startId: 2,
      result: { systemId: 'sys-a', package: '$ZADT_TOV', ok: true },
    });
    expect(done?.phase).toBe('done');
  });

  it('drops answers of an earlier start and of a closed panel', () => {
    const stale = zadtTovReducer(started, { type: 'probed', startId: 1, status: status() });
    expect(stale).toBe(started);
    expect(
      zadtTovReducer(null, { type: 'installed', startId: 2, result: { systemId: 'x', package: 'p', ok: true } }),
    ).toBeNull();
    const confirmEarly = zadtTovReducer(started, { type: 'confirm' });
    expect(confirmEarly?.phase).toBe('checking');
  });

  it('turns a rejected probe into an error', () => {
    expect(zadtTovReducer(started, { type: 'failed', startId: 2, error: 'zadt-tov status: 500' })).toMatchObject({
      phase: 'error',
      error: 'zadt-tov status: 500',
    } satisfies Partial<ZadtTovInstall>);
  });

  it.each([
    [status({ hasAbapGit: false }), true],
    [status({ hasAbapGit: true }), false],
  ])('skips the git service exactly without abapGit (%#)', (probe, skip) => {
    expect(skipGitService(probe)).toBe(skip);
  });

  it('names the count of existing objects', () => {
    expect(updatingNote(status({ existingObjects: ['A', 'B', 'C'] }))).toBe(' (updating 3 existing object(s))');
    expect(updatingNote(status())).toBe('');
  });

  it.each([
    [{ ok: true, deployed: Array(9).fill('X') }, 'Deployed 9 object(s).'],
    [{ ok: true, deployed: ['A'], skipped: ['G'] }, 'Deployed 1 object(s), skipped 1.'],
    [{ ok: true }, 'Deployed 0 object(s).'],
    [{ ok: false, deployed: ['A'] }, 'Deployment partially failed — see the failures below.'],
  ])('result line of %j', (fields, line) => {
    expect(deployedLine({ systemId: 's', package: 'p', ...fields })).toBe(line);
  });
});

describe('tool-server settings', () => {
  it('reads an absent tool mode as focused', () => {
    expect(chosenTovMode({ providers: [] })).toBe('focused');
  });

  it.each([
    ['-5', 0],
    ['abc', 0],
    ['', 0],
    ['2.9', 2],
    ['1500', 1500],
  ])('query limit %j stores %d', (text, value) => {
    expect(queryLimitFrom(text)).toBe(value);
  });

  it('merges a limit into the existing query block', () => {
    expect(withQueryLimit({ providers: [], query: { maxRows: 5 } }, 'windowRows', 500).query).toEqual({
      maxRows: 5,
      windowRows: 500,
    });
  });
});
