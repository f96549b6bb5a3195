// Wire records of the connectors and of the OData service exposure.

import * as v from '../core/schema';

export const ConnectorSummarySchema = v.object({
  id: v.string(),
  name: v.optional(v.string()),
  kind: v.picklist(['native', 'mcp', 'a2a']),
  /** As in the connector's settings. */
  type: v.optional(v.string()),
  enabled: v.boolean(),
  ready: v.boolean(),
  /** Why it is not ready. */
  reason: v.optional(v.string()),
});
export type ConnectorSummary = v.InferOutput<typeof ConnectorSummarySchema>;

/** Identity, readiness and the settings that are not secret. */
export const ConnectorDetailSchema = v.object({
  ...ConnectorSummarySchema.entries,
  baseUrl: v.optional(v.string()),
  command: v.optional(v.string()),
  /** Whether a secret is configured; never the secret. */
  hasToken: v.boolean(),
  params: v.optional(v.record(v.string(), v.string())),
  /** Names only. */
  headerNames: v.optional(v.array(v.string())),
  /** A drive connector that signs in through the engine's built-in OAuth client. */
  usesBuiltinClient: v.optional(v.boolean()),
});
export type ConnectorDetail = v.InferOutput<typeof ConnectorDetailSchema>;

export const ConnectorTestResultSchema = v.object({
  ok: v.boolean(),
  reason: v.optional(v.string()),
});
export type ConnectorTestResult = v.InferOutput<typeof ConnectorTestResultSchema>;

/** A ticket, meeting, tool, file or folder. */
export const ConnectorResourceViewSchema = v.object({
  id: v.string(),
  kind: v.string(),
  title: v.string(),
  summary: v.optional(v.string()),
  url: v.optional(v.string()),
  /** Full content, in single-resource answers. */
  content: v.optional(v.string()),
  fetchedAt: v.optional(v.string()),
});
export type ConnectorResourceView = v.InferOutput<typeof ConnectorResourceViewSchema>;

export const ConnectorDocSectionSchema = v.object({
  heading: v.string(),
  body: v.string(),
});

/** A resource turned into a document ready for a specification. */
export const ConnectorDocViewSchema = v.object({
  source: v.string(),
  resource: v.string(),
  kind: v.string(),
  title: v.string(),
  sections: v.optional(v.array(ConnectorDocSectionSchema)),
});
export type ConnectorDocView = v.InferOutput<typeof ConnectorDocViewSchema>;

export const ConnectorOAuthStartSchema = v.object({
  /** The provider's consent page, opened in the browser. */
  authUrl: v.string(),
  /** Opaque value that ties the callback to this start. */
  state: v.string(),
});
export type ConnectorOAuthStart = v.InferOutput<typeof ConnectorOAuthStartSchema>;

/** A discovered Gateway service. */
export const ODataServiceViewSchema = v.object({
  technical_name: v.string(),
  title: v.optional(v.string()),
  version: v.optional(v.string()),
  path: v.optional(v.string()),
  software_component: v.optional(v.string()),
  /** Offered to the assistant. */
  exposed: v.boolean(),
});
export type ODataServiceView = v.InferOutput<typeof ODataServiceViewSchema>;

export const ODataExposureChangeSchema = v.object({
  technical_name: v.string(),
  exposed: v.boolean(),
});
export type ODataExposureChange = v.InferOutput<typeof ODataExposureChangeSchema>;

/** A batch of switch changes. */
export interface ODataExposureUpdate {
  services: ODataExposureChange[];
}
