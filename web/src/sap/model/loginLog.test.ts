import { describe, expect, it } from 'vitest';
import type { LoginDiagnostics } from '../../api';
import { formatLoginLogText, loginLogFileName } from './loginLog';

const DIAGNOSTICS: LoginDiagnostics = {
  generatedAt: '2026-07-07T09:00:00Z',
  goos: 'linux',
  goarch: 'amd64',
  cgo: '1',
  bridgeUp: true,
  activeSystem: { id: 'sys-dev', auth: 'password', client: '100', hasUrl: true, hasUser: false, credFlags: 'pw' },
  logTail: ['GET /api/state 200', 'POST /api/systems/connect 502'],
};

describe('formatLoginLogText', () => {
  it('gives the tail unchanged without diagnostics', () => {
    expect(formatLoginLogText({ path: 'p', sizeBytes: 9, tail: 'line one\nline two\n\n' })).toBe(
      'line one\nline two\n\n',
    );
  });

  it('follows the tail with every diagnostics line', () => {
    expect(formatLoginLogText({ path: 'p', sizeBytes: 9, tail: 'logon failed\r\n\n', diagnostics: DIAGNOSTICS })).toBe(
      [
        'logon failed',
        '',
        '--- Diagnostics ---',
        'generatedAt: 2026-07-07T09:00:00Z',
        'bridge: up=true goos=linux goarch=amd64 cgo=1',
        'activeSystem: id=sys-dev auth=password client=100 hasUrl=true hasUser=false credFlags=pw',
        '',
        '--- Recent activity (request-log tail) ---',
        'GET /api/state 200',
        'POST /api/systems/connect 502',
      ].join('\n'),
    );
  });

  it('marks missing values and leaves out what is absent; a blank tail starts with an empty line', () => {
    const bare = { ...DIAGNOSTICS, bridgeUp: false, activeSystem: { hasUrl: false, hasUser: false }, logTail: [] };
    expect(formatLoginLogText({ path: 'p', sizeBytes: 0, tail: '  \n', diagnostics: bare })).toBe(
      [
        '',
        '--- Diagnostics ---',
        'generatedAt: 2026-07-07T09:00:00Z',
        'bridge: up=false goos=linux goarch=amd64 cgo=1',
        'activeSystem: id=? auth=? client=? hasUrl=false hasUser=false credFlags=none',
      ].join('\n'),
    );
  });

  it('says so when there is nothing at all', () => {
    expect(formatLoginLogText({ path: 'p', sizeBytes: 0, tail: '' })).toBe(
      '(no login log and no diagnostics available)',
    );
  });
});

describe('loginLogFileName', () => {
  it.each([
    [undefined, 'orvia-login.log'],
    ['', 'orvia-login.log'],
    ['0b4f5c1e-8d2a-4f7e-9c3b-1a2b3c4d5e6f', '0b4f5c1e-8d2a-4f7e-9c3b-1a2b3c4d5e6f-login.log'],
    ['sys-abc-https://appsrv:44300', 'sys-abc-https___appsrv_44300-login.log'],
    ['../etc/pass wd', '.._etc_pass_wd-login.log'],
  ])('%j gives %j', (systemId, name) => {
    expect(loginLogFileName(systemId)).toBe(name);
  });
});
