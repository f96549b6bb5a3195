import { describe, expect, it } from 'vitest';
import type { EngineState } from '../api';
import { explainEngineError, isEngineDown } from './engineError';

describe('explainEngineError', () => {
  it.each<[string, EngineState, string, string, string]>([
    [
      'restarting wins over any error',
      'restarting',
      'binary not found',
      '/opt/tov',
      'The engine is restarting after a crash — retry shortly.',
    ],
    ['stopped wins over any error', 'stopped', 'handshake failed', '', 'The engine has been shut down.'],
    [
      'a missing binary names the path looked for',
      'unavailable',
      'exec: Not Found',
      '/opt/bin/tov',
      'The Quarn engine binary could not be found (looked for /opt/bin/tov). Build the tov executable or put it on the search path, then restart orvia.',
    ],
    [
      'an empty path without a known path',
      'unavailable',
      'sidecar path is empty',
      '',
      'The Quarn engine binary could not be found. Build the tov executable or put it on the search path, then restart orvia.',
    ],
    [
      'no such file',
      'unavailable',
      'open: no such file or directory',
      '',
      'The Quarn engine binary could not be found. Build the tov executable or put it on the search path, then restart orvia.',
    ],
    [
      'a missing SAP URL',
      'unavailable',
      'SAP URL is not set',
      '/opt/tov',
      'The Quarn engine started but needs an SAP connection. Set the SAP URL, user, and password in Settings.',
    ],
    [
      'authentication required',
      'unavailable',
      'Authentication Required',
      '',
      'The Quarn engine started but needs an SAP connection. Set the SAP URL, user, and password in Settings.',
    ],
    [
      'a failed handshake keeps the error as it came',
      'unavailable',
      'MCP Handshake timed out',
      '',
      'The Quarn engine launched but the MCP handshake failed: MCP Handshake timed out',
    ],
    ['any other error is shown itself', 'unavailable', 'port 9000 busy', '', 'port 9000 busy'],
    [
      'no error at all',
      'unavailable',
      '',
      '',
      'The Quarn engine is not running. Configure the SAP connection in Settings, then restart.',
    ],
  ])('%s', (_case, state, startupError, sidecarBinary, expected) => {
    expect(explainEngineError({ state, startupError, sidecarBinary })).toBe(expected);
  });

  it('counts cold as healthy', () => {
    expect((['ready', 'cold', 'unavailable', 'restarting', 'stopped'] as EngineState[]).filter(isEngineDown)).toEqual([
      'unavailable',
      'restarting',
      'stopped',
    ]);
  });
});
