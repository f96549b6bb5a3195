// SAP system discovery, connect and endpoint resolution, the helper package of the
// SAP tool server and smart cards.

import * as v from '../core/schema';
import { engineStateViewSchema } from '../streams/liveSchemas';
import { absentIfWrong, exactlyTrue } from './wire';

const text = v.optional(v.string());
const flag = v.optional(v.boolean());
const texts = v.optional(v.array(v.string()));
/** A field of a tolerant answer: of the wrong type it counts as absent. */
const tolerantText = absentIfWrong(v.string());

/** A system found in the local SAP GUI landscape; holds no credential. */
const SystemSummarySchema = v.object({
  sid: v.string(),
  aliases: texts,
  description: text,
  endpoint: text,
  client: text,
  /** Derived HTTPS address; empty for message-server or load-balanced entries. */
  url: text,
  /** False: url is the unconfirmed port convention guess. */
  urlValidated: flag,
  /** "well-known" or "icf" when validated, "convention" for the guess. */
  urlResolution: text,
  urlVersion: text,
  source: text,
  sourcePath: text,
  authHint: text,
  authReason: text,
  sncName: text,
  router: text,
});
export type SystemSummary = v.InferOutput<typeof SystemSummarySchema>;

/** GET /api/systems: `systems` empty when absent, `notice` only when it is a string. */
export const SystemsResponseSchema = v.object({
  systems: v.optional(v.array(SystemSummarySchema), () => []),
  /** Guidance when discovery found nothing or the landscape is missing or unreadable. */
  notice: tolerantText,
});
export type SystemsResponse = v.InferOutput<typeof SystemsResponseSchema>;

const SystemStatusSchema = v.object({
  systemId: v.string(),
  /** Observed only: the engine never starts the tool server to find it out. */
  connected: v.boolean(),
});
export type SystemStatus = v.InferOutput<typeof SystemStatusSchema>;

/** GET /api/systems/status: a body that is not a list gives an empty one; its rows are checked. */
export const SystemStatusListSchema = v.pipe(
  v.unknown(),
  v.transform((body) => (Array.isArray(body) ? body : [])),
  v.array(SystemStatusSchema),
);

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

/**
 * A connect's answer, whatever its status. What decides the outcome or is kept (`ok`, `engine`,
 * `systemId`) must have its type when present, or the whole answer is invalid; what is only shown
 * counts as absent when wrongly typed.
 */
export const ConnectResultSchema = v.object({
  /** False when the answer lacks it. */
  ok: v.optional(v.boolean(), false),
  engine: v.optional(engineStateViewSchema),
  error: tolerantText,
  /** The system id the engine resolved or created; callers use it rather than their own row id. */
  systemId: text,
  /** True: the request itself failed and never reached the engine. */
  transport: absentIfWrong(v.boolean()),
  /** Class of the recovery loop's diagnosis, e.g. "wrong-pin". */
  diagClass: tolerantText,
  iterations: absentIfWrong(v.number()),
});
export type ConnectResult = v.InferOutput<typeof ConnectResultSchema>;

export interface ResolveSystemURLRequest {
  url?: string;
  host?: string;
  sysnr?: string;
  router?: string;
  runId?: string;
}

/**
 * An endpoint resolution's answer, whatever its status, read as a connect's is: the fields kept
 * with the system (address, provenance, version) or deciding how it is reached must have their
 * type when present; without a usable `resolvedUrl` or `resolution` it is a guess the view shows as
 * unresolved.
 */
export const ResolveSystemURLResultSchema = v.object({
  /** False when the answer lacks it. */
  ok: v.optional(v.boolean(), false),
  resolvedUrl: v.optional(v.string(), ''),
  candidate: tolerantText,
  /** False: resolvedUrl is the unconfirmed candidate, shown as a guess. */
  validated: v.optional(v.boolean(), false),
  /** The server answered HTTP at all. */
  reached: flag,
  /** "well-known", "icf" or "probe-sweep" when validated; "convention" or "operator" for a guess. */
  resolution: v.optional(v.string(), ''),
  version: text,
  routerUsed: text,
  swept: absentIfWrong(v.boolean()),
  error: tolerantText,
});
export type ResolveSystemURLResult = v.InferOutput<typeof ResolveSystemURLResultSchema>;

export const ZadtTovStatusSchema = v.object({
  systemId: v.string(),
  package: v.string(),
  installed: v.boolean(),
  hasAbapGit: v.boolean(),
  missingObjects: texts,
  existingObjects: texts,
});
export type ZadtTovStatus = v.InferOutput<typeof ZadtTovStatusSchema>;

export interface ZadtTovInstallOptions {
  systemId: string;
  /** Absent: the engine's default. */
  package?: string;
  skipGitService?: boolean;
}

const ZadtTovFailureSchema = v.object({ object: v.string(), error: v.string() });

export const ZadtTovInstallResultSchema = v.object({
  systemId: v.string(),
  package: v.string(),
  ok: v.boolean(),
  deployed: texts,
  skipped: texts,
  failed: v.optional(v.array(ZadtTovFailureSchema)),
  /** The manual steps that remain (transactions SAPC and SICF). */
  postDeploySteps: text,
});
export type ZadtTovInstallResult = v.InferOutput<typeof ZadtTovInstallResultSchema>;

const PKCS11TokenSchema = v.object({
  slot: v.number(),
  label: v.string(),
  manufacturer: text,
  model: text,
  serial: text,
});
export type PKCS11Token = v.InferOutput<typeof PKCS11TokenSchema>;

/** The token list, read tolerantly: `ok` false and `tokens` empty when the answer lacks them or has them wrong. */
export const PKCS11TokensResultSchema = v.fallback(
  v.object({
    ok: v.fallback(v.boolean(), false),
    tokens: v.fallback(v.array(PKCS11TokenSchema), () => []),
    error: tolerantText,
  }),
  () => ({ ok: false, tokens: [] }),
);
export type PKCS11TokensResult = v.InferOutput<typeof PKCS11TokensResultSchema>;

/**
 * The driver detection, normalised: `found` only when the body's is exactly true, `module` and
 * `source` the body's strings, else empty; a body that is not a record means not found.
 */
export const PKCS11ModuleDetectResultSchema = v.fallback(
  v.object({
    found: exactlyTrue,
    /** Empty when not found. */
    module: v.fallback(v.string(), ''),
    /** The rule that matched: empty, "opensc" or "sap-slc". */
    source: v.fallback(v.string(), ''),
  }),
  () => ({ found: false, module: '', source: '' }),
);
export type PKCS11ModuleDetectResult = v.InferOutput<typeof PKCS11ModuleDetectResultSchema>;
