import { describe, expect, it } from 'vitest';
import { formatEnv, newConnectorRow, parseArgs, parseEnv, showsBaseUrl, withParam } from './connectors';

describe('a new connector row', () => {
  it.each([
    ['jira', { name: 'Jira', kind: 'native', type: 'jira' }],
    ['mcp-http', { name: 'MCP — HTTP/SSE', kind: 'mcp', type: 'mcp-http' }],
    ['a2a', { name: 'A2A — Agent2Agent', kind: 'a2a', type: 'a2a', params: { authMethod: 'bearer' } }],
    ['unknown', { name: 'Jira', kind: 'native', type: 'jira' }],
  ])('of type %s', (type, expected) => {
    const { id, ...row } = newConnectorRow(type);
    expect(id).toMatch(/^conn-[0-9a-z]{8}$/);
    expect(row).toEqual({ ...expected, enabled: true });
  });
});

describe('the text forms of an MCP server', () => {
  it('reads env lines with a key before the first "="', () => {
    expect(parseEnv('A=1\n=2\nB\nC=x=y\n  D =  v \n\n')).toEqual({ A: '1', C: 'x=y', D: '  v' });
  });

  it('reads args one per line, trimmed, without blanks', () => {
    expect(parseArgs(' -y \n\n server \n')).toEqual(['-y', 'server']);
  });

  it('writes env back as KEY=VALUE lines', () => {
    expect(formatEnv({ A: '1', C: 'x=y' })).toBe('A=1\nC=x=y');
    expect(parseEnv(formatEnv({ A: '1', C: 'x=y' }))).toEqual({ A: '1', C: 'x=y' });
  });
});

describe('connector fields', () => {
  it('sets one parameter and keeps the others', () => {
    const row = { id: 'c', kind: 'a2a' as const, params: { authMethod: 'api-key', pushURL: 'u' } };
    expect(withParam(row, 'authKey', 'x-key').params).toEqual({
      authMethod: 'api-key',
      pushURL: 'u',
      authKey: 'x-key',
    });
    expect(row.params).toEqual({ authMethod: 'api-key', pushURL: 'u' });
  });

  it.each([
    ['jira', 'native', true],
    ['gdrive', 'native', false],
    ['mcp-stdio', 'mcp', false],
    ['mcp-http', 'mcp', true],
    ['a2a', 'a2a', true],
  ] as const)('shows the base URL for %s: %s', (type, kind, shown) => {
    expect(showsBaseUrl({ id: 'c', kind, type })).toBe(shown);
  });
});
