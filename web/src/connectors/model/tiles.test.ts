import { describe, expect, it } from 'vitest';
import type { ConnectorSummary } from '../../api';
import { connectorStatus, tileFamily, tileLetter } from './tiles';

type Tile = Pick<ConnectorSummary, 'kind' | 'type' | 'name'>;

describe('connector tiles', () => {
  it.each<[Tile, string, string]>([
    [{ kind: 'native', type: 'jira' }, 'jira', 'J'],
    [{ kind: 'mcp', type: 'mcp-stdio' }, 'mcp', 'M'],
    [{ kind: 'mcp', type: 'mcp-http' }, 'mcp', 'M'],
    [{ kind: 'a2a', type: 'custom-agent' }, 'a2a', 'A'],
    [{ kind: 'native', type: 'custom' }, 'other', 'C'],
    [{ kind: 'native', name: 'zeta' }, 'other', 'Z'],
    [{ kind: 'native' }, 'other', '?'],
  ])('%o has the family %s and letter %s', (c, family, letter) => {
    expect(tileFamily(c)).toBe(family);
    expect(tileLetter(c)).toBe(letter);
  });

  it.each([
    [{ ready: true, reason: 'x' }, 'ready'],
    [{ ready: false, reason: 'token missing' }, 'token missing'],
    [{ ready: false }, 'not connected'],
  ])('status of %o is %s', (c, status) => {
    expect(connectorStatus(c)).toBe(status);
  });
});
