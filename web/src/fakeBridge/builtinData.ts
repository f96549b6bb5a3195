// What the demo engine shows wherever its options set nothing.
import type { KBDocSummary, KBEntity } from '../api/types/knowledge';
import type { Identity } from '../api/types/profile';
import type { PKCS11Token, SystemSummary } from '../api/types/sap';
import type { FileSettings } from '../api/types/settings';
import type { PersonaSummary, WorkspaceView } from '../api/types/state';

export const DEMO_PERSONA_ID = 'read-write';
export const DEMO_WORKSPACE_ID = 'ws-test';

export const BUILTIN_PERSONAS: PersonaSummary[] = [
  {
    id: 'read',
    displayName: 'Read',
    description:
      'Inspect everything — sources, structures, customizing data, transports, and security posture. All writes stay blocked.',
    scopes: ['code'],
    safetyLabel: 'read-only',
    readOnly: true,
    guardedWrite: false,
  },
  {
    id: 'read-write',
    displayName: 'Read + Write',
    description:
      'Everything Read allows, plus guarded writes: edit, create, activate, and delete objects, manage transports, and edit transportable packages. Production systems are always clamped back to read-only.',
    scopes: ['code'],
    safetyLabel: 'guarded-write',
    readOnly: false,
    guardedWrite: true,
  },
];

export const BUILTIN_WORKSPACE: WorkspaceView = {
  id: DEMO_WORKSPACE_ID,
  name: 'demo',
  root: '/home/testuser/orvia-demo',
  systems: [{ sid: 'DEV', client: '100', alias: 'devsys', folder: 'DEV-100', credential: 'cred:dev-100', env: 'DEV' }],
};

export const BASELINE_SETTINGS: FileSettings = {
  providers: [
    {
      id: 'prov-demo',
      providerType: 'openai',
      baseUrl: 'https://api.openai.com/v1',
      apiKey: 'sk-demo-placeholder-key',
      model: 'gpt-4o-mini',
    },
  ],
  activeProviderId: 'prov-demo',
  sap: {
    activeId: 'sys-dev',
    systems: [
      { id: 'sys-dev', name: 'DEV', client: '100', active: true, credentialRef: 'orvia:sap:sys-dev' },
      { id: 'sys-qa', name: 'QA', client: '200', active: true, credentialRef: 'orvia:sap:sys-qa' },
    ],
  },
  chat: { autoSkill: true },
  webSearch: {
    enabled: true,
    activeProviderId: 'ws-demo',
    providers: [{ id: 'ws-demo', type: 'searxng', baseUrl: 'http://localhost:8080' }],
    fetchEnabled: true,
    maxResults: 5,
    identifierGuard: 'warn',
  },
};

export const BASELINE_LANDSCAPE: SystemSummary[] = [
  {
    sid: 'DEV',
    description: 'Development',
    client: '100',
    endpoint: 'sap-dev.example.com:00',
    source: 'SAPUILandscape.xml',
  },
  {
    sid: 'QA',
    description: 'Quality Assurance',
    client: '200',
    endpoint: 'sap-qa.example.com:00',
    source: 'SAPUILandscape.xml',
  },
];

export const NO_SYSTEMS_NOTICE =
  'No SAP systems found. Install SAP GUI, or place a landscape file (SAPGUILandscape.xml on macOS SAP GUI for Java) where orvia reads it, then reopen the system picker.';

export const DEMO_SMART_CARD_TOKEN: PKCS11Token = { slot: 1, label: 'ZDEMO Token', serial: 'SERIAL-EXAMPLE' };

export const DEMO_IDENTITY: Identity = {
  uid: 'demo-uid',
  displayName: 'Demo User',
  email: 'demo.user@example.com',
  photoURL: '',
};

export const ZADT_PACKAGE = '$ZADT_TOV';

export const ZADT_POST_DEPLOY_STEPS = [
  'ZADT_TOV deployment complete.',
  '',
  'Manual steps required (one-time):',
  '',
  '1. Transaction SAPC: create APC application ID ZADT_TOV with handler ZCL_TOV_APC_HANDLER (Stateful)',
  '2. Transaction SICF: activate service /sap/bc/apc/sap/zadt_tov',
].join('\n');

export const LOGIN_LOG_PATH = '.local/orvia/login.log';

export const LOGIN_LOG_TAIL = [
  '=== attempt demo BEGIN ===',
  'ts=2026-07-10T12:00:00Z system=devsys user=TESTUSER method=client-cert',
  'pkcs11: module=/usr/lib/opensc-pkcs11.so slot=0 card="DEMO-CARD"',
  'pkcs11: source=NUL (smart-card PIN path)',
  '=== attempt demo FAIL ===',
  'diagnosis class=wrong-pin hint="PIN rejected by card (retry counter visible)"',
  'redacted: login=*** attemptId=demo-attempt-1',
  '=== attempt demo END ===',
].join('\n');

const TWIN_SEEDED_AT = '2026-07-04T09:00:00Z';

function seededObject(name: string, objectType: string, pkg: string): KBEntity {
  return {
    id: `okf:obj/${name}`,
    type: 'AbapObject',
    objectType,
    package: pkg,
    provenance: { source: 'TADIR', observedAt: TWIN_SEEDED_AT, trace: 'run-seed', table: 'TADIR' },
  };
}

/** The knowledge-base twin wherever the options give none. */
export const BASELINE_TWIN_ENTITIES: KBEntity[] = [
  seededObject('ZCL_DEMO_X', 'CLAS', '$ZDEMO'),
  seededObject('ZCL_DEMO_PRICING', 'CLAS', '$ZDEMO'),
  seededObject('ZDEMO_REPORT', 'PROG', '$ZDEMO'),
  {
    id: 'okf:cfg/TVARVC/BUKRS_ACTIVE',
    type: 'ConfigNode',
    table: 'TVARVC',
    key: { NAME: 'BUKRS_ACTIVE' },
    value: '1000',
    provenance: { source: 'TVARVC', observedAt: TWIN_SEEDED_AT, trace: 'run-seed', table: 'TVARVC' },
  },
];

export const BASELINE_TWIN_DOCS: KBDocSummary[] = [
  { kind: 'configCatalog', name: 'config-catalog.md' },
  { kind: 'dataFlowMap', name: 'data-flow-map.md' },
  { kind: 'moduleHandbook', name: 'module-handbook-_ZDEMO.md' },
];

/** When the twin was last synced. */
export const TWIN_LAST_RUN = { runId: 'run-seed', startedAt: TWIN_SEEDED_AT };
