import { describe, expect, it } from 'vitest';
import { KBError, MindError, type KBEntity, type SAPSystem } from '../../api';
import { explainKBError } from './explainKBError';
import { kbConfigured, kbSystems } from './kbSystems';
import { browseScope, planSync } from './syncPlan';
import { configRows, objectRows, shortName } from './twinRows';
import { systemChipText } from './twinStatus';

describe('explainKBError', () => {
  it.each([
    [new KBError('SAP not configured', 400), 'SAP not configured — configure the SAP connection in Settings.'],
    [new KBError('kb sync failed: 502', 502), 'kb sync failed: 502'],
    [new MindError('store missing', 400), 'store missing'],
    [new Error('network down'), 'network down'],
    [new Error(''), 'unknown error'],
    ['a string', 'a string'],
  ])('explains %o as %j', (err, text) => {
    expect(explainKBError(err)).toBe(text);
  });
});

describe('planSync', () => {
  const base = { scope: '$ZDEMO', busy: false, configured: true, selectedIds: [] as string[] };
  it.each([
    ['a blank scope', { scope: '   ' }, { kind: 'none' }],
    ['a sync in flight', { busy: true }, { kind: 'none' }],
    ['a blank scope while unconfigured', { scope: '', configured: false }, { kind: 'none' }],
    ['no SAP configuration', { configured: false }, { kind: 'settings' }],
    ['the active system', { scope: ' Z* ' }, { kind: 'sync', request: { scope: 'Z*' } }],
    [
      'selected systems',
      { selectedIds: ['sys-dev', 'sys-qa'] },
      { kind: 'sync', request: { scope: '$ZDEMO', systemIds: ['sys-dev', 'sys-qa'] } },
    ],
  ])('with %s', (_, over, plan) => {
    expect(planSync({ ...base, ...over })).toEqual(plan);
  });

  it('browses the last synced scope, else the field', () => {
    expect(browseScope(null, 'Z*')).toBe('Z*');
    expect(browseScope('$ZDEMO', 'Z*')).toBe('$ZDEMO');
  });
});

describe('systems', () => {
  const system = (id: string, over: Partial<SAPSystem> = {}): SAPSystem => ({
    id,
    url: `https://${id}.example.com:44300`,
    client: '100',
    user: 'TESTUSER',
    password: '••••',
    ...over,
  });

  it('offers the connectable systems not switched off', () => {
    const { active, offered } = kbSystems({
      providers: [],
      sap: {
        activeId: 'qa',
        systems: [system('dev'), system('qa'), system('off', { active: false }), system('bare', { user: '' })],
      },
    });
    expect(active?.id).toBe('qa');
    expect(offered.map((s) => s.id)).toEqual(['dev', 'qa']);
  });

  it.each([
    ['an active system with address and user', system('dev'), [], true],
    ['an active system without a user', system('dev', { user: ' ' }), [], false],
    ['no active system', undefined, [], false],
    ['selected systems', undefined, ['dev'], true],
  ])('counts %s as configured: %s', (_, active, ids, configured) => {
    expect(kbConfigured(active, ids)).toBe(configured);
  });
});

describe('twin rows', () => {
  const object = (name: string, objectType: string, pkg = '$ZDEMO'): KBEntity => ({
    id: `okf:obj/${name}`,
    type: 'AbapObject',
    objectType,
    package: pkg,
    provenance: { source: 'TADIR' },
  });
  const twin: KBEntity[] = [
    object('ZCL_DEMO_X', 'CLAS'),
    object('ZDEMO_REPORT', 'PROG'),
    object('ZIF_OTHER', 'INTF', 'ZCORE'),
    {
      id: 'okf:cfg/TVARVC/BUKRS_ACTIVE',
      type: 'ConfigNode',
      table: 'TVARVC',
      key: { NAME: 'BUKRS_ACTIVE' },
      value: '1000',
      provenance: { source: 'TVARVC' },
    },
    { id: 'okf:cfg/T001/1000', type: 'ConfigNode', table: 'T001', value: 'Demo', provenance: { source: 'T001' } },
  ];
  const names = (rows: KBEntity[]) => rows.map((row) => shortName(row.id));

  it.each([
    ['all', '', ['ZCL_DEMO_X', 'ZDEMO_REPORT', 'ZIF_OTHER']],
    ['all', 'zcl', ['ZCL_DEMO_X']],
    ['all', 'zcore', ['ZIF_OTHER']],
    ['all', 'prog', ['ZDEMO_REPORT']],
    ['CLAS', '', ['ZCL_DEMO_X']],
    ['CLAS', 'report', []],
  ] as const)('filter %s with search %j lists %j', (filter, search, expected) => {
    expect(names(objectRows(twin, filter, search))).toEqual(expected);
  });

  it('names a configuration node by its NAME key, else its short name', () => {
    expect(configRows(twin)).toEqual([
      { id: 'okf:cfg/TVARVC/BUKRS_ACTIVE', table: 'TVARVC', name: 'BUKRS_ACTIVE', value: '1000' },
      { id: 'okf:cfg/T001/1000', table: 'T001', name: '1000', value: 'Demo' },
    ]);
  });

  it.each([
    [
      {
        systemId: 'sys-dev',
        client: '100',
        success: true,
        state: { ready: true, counts: { objects: 7, edges: 6, config: 4 } },
      },
      'sys-dev (100) · 7 obj',
    ],
    [{ systemId: 'sys-qa', success: false, error: 'timeout' }, 'sys-qa'],
  ])('labels a system chip', (result, text) => {
    expect(systemChipText(result)).toBe(text);
  });
});
