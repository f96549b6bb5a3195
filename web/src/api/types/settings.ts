// The settings document, read with getSettings and written whole with saveSettings.
// The engine masks secrets on read: an empty secret stays empty, a set one reads as a
// value containing "••••"; a saved value containing "•" keeps the stored secret of its row.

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
export type TOVMode = 'focused' | 'expert' | 'hyperfocused';

export type ConnectorKind = 'native' | 'mcp' | 'a2a';

export const MODEL_TYPE_OCR = 'ocr';
export const MODEL_TYPE_LLM = 'llm';
export type ModelType = typeof MODEL_TYPE_OCR | typeof MODEL_TYPE_LLM;

/** Minimum confidence of the automatic skill choice when the settings name none. */
export const DEFAULT_AUTO_SKILL_THRESHOLD = 0.6;

export interface LLMHeaderConfig {
  id?: string;
  name: string;
  /** Masked on read. */
  value?: string;
  secret?: boolean;
}

export interface LLMParameterConfig {
  id?: string;
  name: string;
  value?: string;
  type?: 'string' | 'number' | 'boolean' | 'json' | (string & {});
}

export interface LLMConfig {
  providerType?: LLMProviderType | (string & {});
  baseUrl: string;
  /** Secret, masked on read. */
  apiKey?: string;
  model: string;
  apiVersion?: string;
  /** Name of the header that carries the key. */
  apiKeyHeader?: string;
  customHeaders?: LLMHeaderConfig[];
  parameters?: LLMParameterConfig[];
  temperature?: number;
  maxTokens?: number;
  timeoutSec?: number;
}

/** One row of the provider table. */
export interface ProviderConfig extends LLMConfig {
  id: string;
  name?: string;
  /** Model ids last discovered from the provider: a cache, not a limit. */
  models?: string[];
  /** RFC 3339 time of the discovery. */
  modelsAt?: string;
}

export interface SAPSystem {
  id: string;
  name?: string;
  /** The system's HTTPS address for ABAP Development Tools. */
  url?: string;
  endpoint?: string;
  user?: string;
  /** Secret, masked on read. */
  password?: string;
  /** Opaque credential-store reference of a saved password, never the password. */
  credentialRef?: string;
  /** Empty or "password": basic authentication; "spnego": single sign-on; "clientcert": X.509 certificate or smart card. */
  authMethod?: string;
  /** With "clientcert": "winstore" (the default) or "pkcs11". */
  clientCertSource?: string;
  clientCertSubject?: string;
  clientCertThumbprint?: string;
  /** With "pkcs11": path of the PKCS#11 driver. */
  clientCertPKCS11Module?: string;
  /** With "pkcs11": label of the token to use. */
  clientCertPKCS11TokenLabel?: string;
  /** Empty means "sap-gui". */
  kind?: 'sap-gui' | 'abap-cloud';
  /** "well-known", "icf", "convention" or "operator". */
  urlResolution?: string;
  urlVersion?: string;
  /** "abap-cloud": the pasted service-key JSON; secret, masked on read. */
  serviceKey?: string;
  serviceKeyRef?: string;
  cloudAuthMode?: 'service-key' | 'browser';
  client?: string;
  language?: string;
  insecure?: boolean;
  /** SAP router string; empty for a direct connection. */
  router?: string;
  /** Shown in the chat's system choice; absent counts as true. */
  active?: boolean;
}

export interface SAPConfig {
  systems: SAPSystem[];
  activeId?: string;
}

export interface UIPrefs {
  theme?: string;
  activeSkills?: string[];
  developerMode?: boolean;
  personasCollapsed?: boolean;
  sidebarCollapsed?: boolean;
  /** ISO time of the acceptance of the terms of use. */
  legalAcknowledgedAt?: string;
}

export interface OCRConfig {
  enabled?: boolean;
  /** Only "ollama". */
  engine?: string;
  model?: string;
}

export interface ChatConfig {
  /** Absent counts as on. */
  autoSkill?: boolean;
  /** Absent counts as on; meaningful only with autoSkill on. */
  autoSkillInvite?: boolean;
  /** Absent: DEFAULT_AUTO_SKILL_THRESHOLD. */
  autoSkillThreshold?: number;
}

export interface ModelRegistryEntry {
  id: string;
  name: string;
  /** What the user typed. */
  url: string;
  /** The normalised pull reference, given to download and delete. */
  ref: string;
  type: ModelType;
  /** Always "ollama". */
  engine?: string;
}

export interface LocalLLMConfig {
  /** When set, chat uses this local model instead of the active cloud provider. */
  activeModelRef?: string;
}

export interface ConnectorConfig {
  id: string;
  name?: string;
  kind: ConnectorKind;
  /** jira, teams, gdrive, onedrive, mcp-stdio, mcp-http or custom. */
  type?: string;
  baseUrl?: string;
  /** Executable of a local MCP server (mcp-stdio). */
  command?: string;
  args?: string[];
  /** Environment of the MCP server; its values are treated as secrets. */
  env?: Record<string, string>;
  /** Secret, masked on read; the engine moves it into the credential store on save. */
  token?: string;
  /** "orvia:connector:" and the id. */
  credentialRef?: string;
  /** Header values are treated as secrets. */
  headers?: LLMHeaderConfig[];
  /** Non-secret settings of the type. */
  params?: Record<string, string>;
  enabled?: boolean;
}

export interface WebSearchProvider {
  id: string;
  /** searxng, tavily, brave or mcp. */
  type: string;
  baseUrl?: string;
  /** Secret, masked on read. */
  token?: string;
  credentialRef?: string;
  params?: Record<string, string>;
}

export interface WebSearchConfig {
  /** Off when absent. */
  enabled?: boolean;
  activeProviderId?: string;
  fallbackProviderId?: string;
  providers: WebSearchProvider[];
  fetchEnabled?: boolean;
  maxResults?: number;
  cacheTtlMinutes?: number;
  /** "warn", "deny" or "off"; absent counts as "warn". */
  identifierGuard?: string;
}

export interface CodingConfig {
  /** Absent: "opencode". */
  implementer?: 'opencode' | 'pi';
}

export interface QueryConfig {
  /** Rows per SAP request of fetch-all loops; 0: the engine's default. */
  windowRows?: number;
  /** Hard limit of one query result; 0: none. */
  maxRows?: number;
  /** Depth limit of call-graph walks; 0: none. */
  callgraphDepth?: number;
}

export interface FileSettings {
  providers: ProviderConfig[];
  activeProviderId?: string;
  sap?: SAPConfig;
  ui?: UIPrefs;
  ocr?: OCRConfig;
  chat?: ChatConfig;
  models?: ModelRegistryEntry[];
  localLlm?: LocalLLMConfig;
  personaId?: string;
  /** Default "focused". */
  tovMode?: TOVMode;
  connectors?: ConnectorConfig[];
  webSearch?: WebSearchConfig;
  coding?: CodingConfig;
  query?: QueryConfig;
}
