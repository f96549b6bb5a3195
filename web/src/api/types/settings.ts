// The settings document, read with getSettings and written whole with saveSettings.
// The engine masks secrets on read: an empty secret stays empty, a set one reads as a
// value containing "••••"; a saved value containing "•" keeps the stored secret of its row. The
// document is written back whole, so its records keep every field the engine sent, known or not.

import * as v from '../core/schema';

export type LLMProviderType =
  | 'openai'
  | 'openai-compatible'
  | 'azure-openai'
  | 'anthropic'
  | 'gemini'
  | 'zai'
  | 'openrouter'
  | 'mistral'
  | 'deepseek'
  | 'xai'
  | 'groq'
  | 'together'
  | 'fireworks'
  | 'cerebras'
  | 'sambanova'
  | 'perplexity'
  | 'cohere'
  | 'qwen'
  | 'nvidia'
  | 'moonshot'
  | 'huggingface';

/** Tool mode of the SAP tool server; changing it restarts that server. */
const TOV_MODES = ['focused', 'expert', 'hyperfocused'] as const;
export type TOVMode = (typeof TOV_MODES)[number];

const CONNECTOR_KINDS = ['native', 'mcp', 'a2a'] as const;
export type ConnectorKind = (typeof CONNECTOR_KINDS)[number];

export const MODEL_TYPE_OCR = 'ocr';
export const MODEL_TYPE_LLM = 'llm';
export type ModelType = typeof MODEL_TYPE_OCR | typeof MODEL_TYPE_LLM;

/** Minimum confidence of the automatic skill choice when the settings name none. */
export const DEFAULT_AUTO_SKILL_THRESHOLD = 0.6;

const text = v.optional(v.string());
const flag = v.optional(v.boolean());
const count = v.optional(v.number());
const texts = v.optional(v.array(v.string()));
const textMap = v.optional(v.record(v.string(), v.string()));

const LLMHeaderConfigSchema = v.looseObject({
  id: text,
  name: v.string(),
  /** Masked on read. */
  value: text,
  secret: flag,
});
export type LLMHeaderConfig = v.InferOutput<typeof LLMHeaderConfigSchema>;

const LLMParameterConfigSchema = v.looseObject({
  id: text,
  name: v.string(),
  value: text,
  /** "string", "number", "boolean", "json" or another the provider knows. */
  type: text,
});
export type LLMParameterConfig = v.InferOutput<typeof LLMParameterConfigSchema>;

const llmConfigEntries = {
  /** One of LLMProviderType, or another the engine knows. */
  providerType: text,
  baseUrl: v.string(),
  /** Secret, masked on read. */
  apiKey: text,
  model: v.string(),
  apiVersion: text,
  /** Name of the header that carries the key. */
  apiKeyHeader: text,
  customHeaders: v.optional(v.array(LLMHeaderConfigSchema)),
  parameters: v.optional(v.array(LLMParameterConfigSchema)),
  temperature: count,
  maxTokens: count,
  timeoutSec: count,
};
export const LLMConfigSchema = v.looseObject(llmConfigEntries);
export type LLMConfig = v.InferOutput<typeof LLMConfigSchema>;

/** One row of the provider table. */
const ProviderConfigSchema = v.looseObject({
  ...llmConfigEntries,
  id: v.string(),
  name: text,
  /** Model ids last discovered from the provider: a cache, not a limit. */
  models: texts,
  /** RFC 3339 time of the discovery. */
  modelsAt: text,
});
export type ProviderConfig = v.InferOutput<typeof ProviderConfigSchema>;

const SAPSystemSchema = v.looseObject({
  id: v.string(),
  name: text,
  /** The system's HTTPS address for ABAP Development Tools. */
  url: text,
  endpoint: text,
  user: text,
  /** Secret, masked on read. */
  password: text,
  /** Opaque credential-store reference of a saved password, never the password. */
  credentialRef: text,
  /** Empty or "password": basic authentication; "spnego": single sign-on; "clientcert": X.509 certificate or smart card. */
  authMethod: text,
  /** With "clientcert": "winstore" (the default) or "pkcs11". */
  clientCertSource: text,
  clientCertSubject: text,
  clientCertThumbprint: text,
  /** With "pkcs11": path of the PKCS#11 driver. */
  clientCertPKCS11Module: text,
  /** With "pkcs11": label of the token to use. */
  clientCertPKCS11TokenLabel: text,
  /** Empty means "sap-gui". */
  kind: v.optional(v.picklist(['sap-gui', 'abap-cloud'])),
  /** "well-known", "icf", "convention" or "operator". */
  urlResolution: text,
  urlVersion: text,
  /** "abap-cloud": the pasted service-key JSON; secret, masked on read. */
  serviceKey: text,
  serviceKeyRef: text,
  cloudAuthMode: v.optional(v.picklist(['service-key', 'browser'])),
  client: text,
  language: text,
  insecure: flag,
  /** SAP router string; empty for a direct connection. */
  router: text,
  /** Shown in the chat's system choice; absent counts as true. */
  active: flag,
});
export type SAPSystem = v.InferOutput<typeof SAPSystemSchema>;

const SAPConfigSchema = v.looseObject({
  // An engine that holds no system may leave the list out.
  systems: v.nullish(v.array(SAPSystemSchema), () => []),
  activeId: text,
});
export type SAPConfig = v.InferOutput<typeof SAPConfigSchema>;

const UIPrefsSchema = v.looseObject({
  theme: text,
  activeSkills: texts,
  developerMode: flag,
  personasCollapsed: flag,
  sidebarCollapsed: flag,
  /** ISO time of the acceptance of the terms of use. */
  legalAcknowledgedAt: text,
});
export type UIPrefs = v.InferOutput<typeof UIPrefsSchema>;

const OCRConfigSchema = v.looseObject({
  enabled: flag,
  /** Only "ollama". */
  engine: text,
  model: text,
});

const ChatConfigSchema = v.looseObject({
  /** Absent counts as on. */
  autoSkill: flag,
  /** Absent counts as on; meaningful only with autoSkill on. */
  autoSkillInvite: flag,
  /** Absent: DEFAULT_AUTO_SKILL_THRESHOLD. */
  autoSkillThreshold: count,
});
export type ChatConfig = v.InferOutput<typeof ChatConfigSchema>;

const ModelRegistryEntrySchema = v.looseObject({
  id: v.string(),
  name: v.string(),
  /** What the user typed. */
  url: v.string(),
  /** The normalised pull reference, given to download and delete. */
  ref: v.string(),
  type: v.picklist([MODEL_TYPE_OCR, MODEL_TYPE_LLM]),
  /** Always "ollama". */
  engine: text,
});
export type ModelRegistryEntry = v.InferOutput<typeof ModelRegistryEntrySchema>;

const LocalLLMConfigSchema = v.looseObject({
  /** When set, chat uses this local model instead of the active cloud provider. */
  activeModelRef: text,
});

const ConnectorConfigSchema = v.looseObject({
  id: v.string(),
  name: text,
  kind: v.picklist(CONNECTOR_KINDS),
  /** jira, teams, gdrive, onedrive, mcp-stdio, mcp-http or custom. */
  type: text,
  baseUrl: text,
  /** Executable of a local MCP server (mcp-stdio). */
  command: text,
  args: texts,
  /** Environment of the MCP server; its values are treated as secrets. */
  env: textMap,
  /** Secret, masked on read; the engine moves it into the credential store on save. */
  token: text,
  /** "orvia:connector:" and the id. */
  credentialRef: text,
  /** Header values are treated as secrets. */
  headers: v.optional(v.array(LLMHeaderConfigSchema)),
  /** Non-secret settings of the type. */
  params: textMap,
  enabled: flag,
});
export type ConnectorConfig = v.InferOutput<typeof ConnectorConfigSchema>;

const WebSearchProviderSchema = v.looseObject({
  id: v.string(),
  /** searxng, tavily, brave or mcp. */
  type: v.string(),
  baseUrl: text,
  /** Secret, masked on read. */
  token: text,
  credentialRef: text,
  params: textMap,
});
export type WebSearchProvider = v.InferOutput<typeof WebSearchProviderSchema>;

const WebSearchConfigSchema = v.looseObject({
  /** Off when absent. */
  enabled: flag,
  activeProviderId: text,
  fallbackProviderId: text,
  providers: v.nullish(v.array(WebSearchProviderSchema), () => []),
  fetchEnabled: flag,
  maxResults: count,
  cacheTtlMinutes: count,
  /** "warn", "deny" or "off"; absent counts as "warn". */
  identifierGuard: text,
});
export type WebSearchConfig = v.InferOutput<typeof WebSearchConfigSchema>;

const CodingConfigSchema = v.looseObject({
  /** Absent: "opencode". */
  implementer: v.optional(v.picklist(['opencode', 'pi'])),
});
export type CodingConfig = v.InferOutput<typeof CodingConfigSchema>;

const QueryConfigSchema = v.looseObject({
  /** Rows per SAP request of fetch-all loops; 0: the engine's default. */
  windowRows: count,
  /** Hard limit of one query result; 0: none. */
  maxRows: count,
  /** Depth limit of call-graph walks; 0: none. */
  callgraphDepth: count,
});
export type QueryConfig = v.InferOutput<typeof QueryConfigSchema>;

/**
 * The settings document. An engine that holds no provider may leave the list out; every other
 * field is the engine's as it came.
 */
export const FileSettingsSchema = v.looseObject({
  providers: v.nullish(v.array(ProviderConfigSchema), () => []),
  activeProviderId: text,
  sap: v.optional(SAPConfigSchema),
  ui: v.optional(UIPrefsSchema),
  ocr: v.optional(OCRConfigSchema),
  chat: v.optional(ChatConfigSchema),
  models: v.optional(v.array(ModelRegistryEntrySchema)),
  localLlm: v.optional(LocalLLMConfigSchema),
  personaId: text,
  /** Default "focused". */
  tovMode: v.optional(v.picklist(TOV_MODES)),
  connectors: v.optional(v.array(ConnectorConfigSchema)),
  webSearch: v.optional(WebSearchConfigSchema),
  coding: v.optional(CodingConfigSchema),
  query: v.optional(QueryConfigSchema),
});
export type FileSettings = v.InferOutput<typeof FileSettingsSchema>;
