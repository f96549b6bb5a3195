// The showcase the demo opens with: a five-system landscape, the settings that
// point at it, the pre-filled chats and the knowledge-base twin. Every host and
// address is a placeholder under the reserved example domain.
import { SHOWCASE_CHAT_TREE } from './demoShowcaseChats';
import { T0 } from './demoShowcaseTimes';
import type { FakeBridgeOptions } from '../options';
import type { KBDocSummary, KBEntity } from '../../api/types/knowledge';
import type { SystemSummary } from '../../api/types/sap';
import type { FileSettings, SAPSystem } from '../../api/types/settings';

/** The LightOnOCR 2 1B model in GGUF form, quantisation Q8_0, as the runtime pulls it from the model hub. */
export const SHOWCASE_OCR_MODEL_REF = 'hf.co/lightonai/LightOnOCR-2-1B-GGUF:Q8_0';

const LANDSCAPE_FILE = 'SAPUILandscape.xml';

function sapHost(sid: string): string {
  return `sap-${sid.toLowerCase()}.example.com`;
}

function landscapeEntry(sid: string, description: string, client: string, authHint: string): SystemSummary {
  return {
    sid,
    description,
    client,
    endpoint: `${sapHost(sid)}:00`,
    url: `https://${sapHost(sid)}:44300`,
    source: LANDSCAPE_FILE,
    authHint,
  };
}

/** What the SAP GUI landscape discovery reports in the showcase. */
export const SHOWCASE_LANDSCAPE: SystemSummary[] = [
  landscapeEntry('DEV', 'Development', '100', 'password'),
  { ...landscapeEntry('QA', 'Quality Assurance', '200', 'spnego'), sncName: 'p:CN=SAPQA, O=Example, C=DE' },
  landscapeEntry('PRD', 'Production', '300', 'clientcert'),
  landscapeEntry('DR', 'Disaster Recovery (HSM)', '310', 'clientcert'),
  landscapeEntry('SBX', 'Sandbox', '400', 'password'),
];

// A configured system carries the address of the discovered system of the same
// sid, so the chat's system picker offers it and Settings sees no new system.
function showcaseSystem(id: string, sid: string, auth: Partial<SAPSystem>): SAPSystem {
  const discovered = SHOWCASE_LANDSCAPE.find((s) => s.sid === sid);
  return {
    id,
    name: sid,
    url: discovered?.url,
    endpoint: discovered?.endpoint,
    client: discovered?.client,
    user: 'TESTUSER',
    language: 'EN',
    active: true,
    ...auth,
  };
}

export const SHOWCASE_SETTINGS: FileSettings = {
  providers: [
    {
      id: 'prov-ollama',
      name: 'Ollama (local)',
      providerType: 'openai-compatible',
      baseUrl: 'http://127.0.0.1:11434/v1',
      apiKey: '',
      model: 'mistral-nemo:12b',
      models: ['mistral:7b', 'mistral-nemo:12b', 'codestral:22b'],
      modelsAt: T0,
      customHeaders: [],
    },
    {
      id: 'prov-openai',
      name: 'OpenAI (cloud)',
      providerType: 'openai',
      baseUrl: 'https://api.openai.com/v1',
      apiKey: 'sk-demo-placeholder-key',
      model: 'gpt-4o-mini',
      models: ['gpt-4o-mini', 'gpt-4o', 'gpt-4.1-mini', 'o4-mini'],
      modelsAt: T0,
      customHeaders: [],
    },
  ],
  activeProviderId: 'prov-ollama',
  sap: {
    activeId: 'sys-dev',
    systems: [
      showcaseSystem('sys-dev', 'DEV', { authMethod: 'password', credentialRef: 'orvia:sap:sys-dev' }),
      showcaseSystem('sys-qa', 'QA', { authMethod: 'spnego' }),
      showcaseSystem('sys-prd', 'PRD', {
        authMethod: 'clientcert',
        clientCertSource: 'winstore',
        clientCertSubject: 'CN=TESTUSER SMARTCARD',
        clientCertThumbprint: '0123456789abcdef0123456789abcdef01234567',
      }),
      showcaseSystem('sys-dr', 'DR', {
        authMethod: 'clientcert',
        clientCertSource: 'pkcs11',
        clientCertPKCS11Module: 'C:\\Program Files\\OpenSC Project\\OpenSC\\pkcs11\\opensc-pkcs11.dll',
        clientCertPKCS11TokenLabel: 'ORVIA HSM TOKEN',
      }),
      showcaseSystem('sys-sbx', 'SBX', { authMethod: 'password', credentialRef: 'orvia:sap:sys-sbx' }),
    ],
  },
  ocr: { enabled: true, engine: 'ollama', model: SHOWCASE_OCR_MODEL_REF },
  models: [
    {
      id: 'mdl-demo-lightocr',
      name: 'LightOnOCR 2 1B (Q8_0)',
      url: SHOWCASE_OCR_MODEL_REF,
      ref: SHOWCASE_OCR_MODEL_REF,
      type: 'ocr',
      engine: 'ollama',
    },
    {
      id: 'mdl-demo-llama',
      name: 'Llama 3.2 1B',
      url: 'llama3.2:1b',
      ref: 'llama3.2:1b',
      type: 'llm',
      engine: 'ollama',
    },
    { id: 'mdl-demo-mistral', name: 'Mistral 7B', url: 'mistral:7b', ref: 'mistral:7b', type: 'llm', engine: 'ollama' },
  ],
  localLlm: { activeModelRef: 'llama3.2:1b' },
  chat: { autoSkill: true },
  ui: { developerMode: false },
};

function twinObject(name: string, objectType: string, description: string): KBEntity {
  return {
    id: `okf:obj/${name}`,
    type: 'AbapObject',
    objectType,
    package: '$ZDEMO',
    description,
    provenance: { source: 'TADIR', observedAt: T0, trace: 'run-demo', table: 'TADIR' },
  };
}

function twinConfig(table: string, keyField: string, key: string, value: string): KBEntity {
  return {
    id: `okf:cfg/${table}/${key}`,
    type: 'ConfigNode',
    table,
    key: { [keyField]: key },
    value,
    provenance: { source: table, observedAt: T0, trace: 'run-demo', table },
  };
}

export const SHOWCASE_TWIN_ENTITIES: KBEntity[] = [
  twinObject('ZCL_SD_PRICING', 'CLAS', 'Pricing engine for sales orders'),
  twinObject('ZCL_SD_ORDER', 'CLAS', 'Sales order processing'),
  twinObject('ZCL_MM_PURCHASE', 'CLAS', 'Purchase order handling'),
  twinObject('ZCL_FI_RECON', 'CLAS', 'Financial reconciliation'),
  twinObject('ZSD_PRICING_HDR', 'TABL', 'Pricing header'),
  twinObject('ZSD_ORDER_FACADE', 'INTF', 'Facade for order writes'),
  twinObject('ZDEMO_REPORT', 'PROG', 'Demo report'),
  twinConfig('TVARVC', 'NAME', 'BUKRS_ACTIVE', '1000'),
  twinConfig('TVARVC', 'NAME', 'Z_PRICE_LIMIT', '9999.00'),
  twinConfig('T001', 'BUKRS', '1000', 'Demo Company Code'),
  twinConfig('ZMM_TAX_GRP', 'TAXGRP', 'VAT', 'VAT'),
];

export const SHOWCASE_TWIN_DOCS: KBDocSummary[] = [
  { kind: 'configCatalog', name: 'config-catalog.md' },
  { kind: 'dataFlowMap', name: 'data-flow-map.md' },
  { kind: 'moduleHandbook', name: 'module-handbook-_ZDEMO.md' },
  { kind: 'moduleHandbook', name: 'module-handbook-sd.md' },
  { kind: 'moduleHandbook', name: 'module-handbook-mm.md' },
  { kind: 'moduleHandbook', name: 'module-handbook-fi.md' },
];

/** The showcase dataset; a new options object on every call, the records in it shared. */
export function buildDemoOverrides(): FakeBridgeOptions {
  return {
    systems: SHOWCASE_LANDSCAPE,
    settings: SHOWCASE_SETTINGS,
    chats: SHOWCASE_CHAT_TREE,
    kb: { entities: SHOWCASE_TWIN_ENTITIES, docs: SHOWCASE_TWIN_DOCS },
    modelsInstalled: [SHOWCASE_OCR_MODEL_REF],
  };
}
