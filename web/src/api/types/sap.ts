// SAP system discovery, connect and endpoint resolution, the helper package of the
// SAP tool server, the readiness probe and smart cards.

import type { EngineStateView } from './state';

/** A system found in the local SAP GUI landscape; holds no credential. */
export interface SystemSummary {
  sid: string;
  aliases?: string[];
  description?: string;
  endpoint?: string;
  client?: string;
  /** Derived HTTPS address; empty for message-server or load-balanced entries. */
  url?: string;
  /** False: url is the unconfirmed port convention guess. */
  urlValidated?: boolean;
  /** "well-known" or "icf" when validated, "convention" for the guess. */
  urlResolution?: string;
  urlVersion?: string;
  source?: string;
  sourcePath?: string;
  authHint?: string;
  authReason?: string;
  sncName?: string;
  router?: string;
}

export interface SystemsResponse {
  systems: SystemSummary[];
  /** Guidance when discovery found nothing or the landscape is missing or unreadable. */
  notice?: string;
}

export interface SystemStatus {
  systemId: string;
  /** Observed only: the engine never starts the tool server to find it out. */
  connected: boolean;
}

export interface ConnectOptions {
  /** Smart-card, PFX or PSE PIN for this connect only; never saved. */
  clientCertPIN?: string;
  /** Correlates the "connect-progress" narration of this request. */
  runId?: string;
}

export interface ConnectDiscoveredRequest {
  sid?: string;
  alias?: string;
  user?: string;
  password?: string;
  client?: string;
  language?: string;
  router?: string;
  /** Address override when the landscape's entry is not the HTTP entry point. */
  url?: string;
  urlResolution?: string;
  urlVersion?: string;
  authMethod?: string;
  clientCertPIN?: string;
  runId?: string;
}

export interface ConnectResult {
  /** False when the answer lacks it. */
  ok: boolean;
  engine?: EngineStateView;
  error?: string;
  /** The system id the engine resolved or created; callers use it rather than their own row id. */
  systemId?: string;
  /** True: the request itself failed and never reached the engine. */
  transport?: boolean;
  /** Class of the recovery loop's diagnosis, e.g. "wrong-pin". */
  diagClass?: string;
  iterations?: number;
}

export interface ResolveSystemURLRequest {
  url?: string;
  host?: string;
  sysnr?: string;
  router?: string;
  runId?: string;
}

export interface ResolveSystemURLResult {
  /** False when the answer lacks it. */
  ok: boolean;
  resolvedUrl: string;
  candidate?: string;
  /** False: resolvedUrl is the unconfirmed candidate, shown as a guess. */
  validated: boolean;
  /** The server answered HTTP at all. */
  reached?: boolean;
  /** "well-known", "icf" or "probe-sweep" when validated; "convention" or "operator" for a guess. */
  resolution: string;
  version?: string;
  routerUsed?: string;
  swept?: boolean;
  error?: string;
}

export interface ZadtTovStatus {
  systemId: string;
  package: string;
  installed: boolean;
  hasAbapGit: boolean;
  missingObjects?: string[];
  existingObjects?: string[];
}

export interface ZadtTovInstallOptions {
  systemId: string;
  /** Absent: the engine's default. */
  package?: string;
  skipGitService?: boolean;
}

export interface ZadtTovFailure {
  object: string;
  error: string;
}

export interface ZadtTovInstallResult {
  systemId: string;
  package: string;
  ok: boolean;
  deployed?: string[];
  skipped?: string[];
  failed?: ZadtTovFailure[];
  /** The manual steps that remain (transactions SAPC and SICF). */
  postDeploySteps?: string;
}

export type ReadinessStatus = 'ready' | 'checking' | 'error';

export interface ReadinessCheck {
  id: 'tov' | 'sap' | 'llm' | (string & {});
  label: string;
  status: 'ready' | 'error';
  message: string;
  action?: 'retry' | 'select-system' | 'open-settings' | (string & {});
}

export interface ReadinessResponse {
  overall: ReadinessStatus;
  message: string;
  checks: ReadinessCheck[];
}

export interface PKCS11Token {
  slot: number;
  label: string;
  manufacturer?: string;
  model?: string;
  serial?: string;
}

export interface PKCS11TokensResult {
  /** False when the answer lacks it. */
  ok: boolean;
  /** Empty when the answer lacks it. */
  tokens?: PKCS11Token[];
  error?: string;
}

export interface PKCS11ModuleDetectResult {
  found: boolean;
  /** Empty when not found. */
  module: string;
  /** The rule that matched: empty, "opensc" or "sap-slc". */
  source: string;
}
