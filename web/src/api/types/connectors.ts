// Wire records of the connectors and of the OData service exposure.
import type { ConnectorKind } from './settings';

export interface ConnectorSummary {
  id: string;
  name?: string;
  kind: ConnectorKind;
  /** As in the connector's settings. */
  type?: string;
  enabled: boolean;
  ready: boolean;
  /** Why it is not ready. */
  reason?: string;
}

/** Identity, readiness and the settings that are not secret. */
export interface ConnectorDetail extends ConnectorSummary {
  baseUrl?: string;
  command?: string;
  /** Whether a secret is configured; never the secret. */
  hasToken: boolean;
  params?: Record<string, string>;
  /** Names only. */
  headerNames?: string[];
  /** A drive connector that signs in through the engine's built-in OAuth client. */
  usesBuiltinClient?: boolean;
}

export interface ConnectorTestResult {
  ok: boolean;
  reason?: string;
}

/** A ticket, meeting, tool, file or folder. */
export interface ConnectorResourceView {
  id: string;
  kind: string;
  title: string;
  summary?: string;
  url?: string;
  /** Full content, in single-resource answers. */
  content?: string;
  fetchedAt?: string;
}

export interface ConnectorDocSection {
  heading: string;
  body: string;
}

/** A resource turned into a document ready for a specification. */
export interface ConnectorDocView {
  source: string;
  resource: string;
  kind: string;
  title: string;
  sections?: ConnectorDocSection[];
}

export interface ConnectorOAuthStart {
  /** The provider's consent page, opened in the browser. */
  authUrl: string;
  /** Opaque value that ties the callback to this start. */
  state: string;
}

/** A discovered Gateway service. */
export interface ODataServiceView {
  technical_name: string;
  title?: string;
  version?: string;
  path?: string;
  software_component?: string;
  /** Offered to the assistant. */
  exposed: boolean;
}

export interface ODataExposureChange {
  technical_name: string;
  exposed: boolean;
}

/** A batch of switch changes. */
export interface ODataExposureUpdate {
  services: ODataExposureChange[];
}
