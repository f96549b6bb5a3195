// Build briefs: guided sessions, one per project, that work a specification
// out through phased questions. The session is the structured truth; the
// engine renders it into the project as "spec/spec.md". Identifiers and time
// stamps are the engine's, so the inputs carry none.

import * as v from '../core/schema';

/** Only moves forward, in this order. */
export type BriefPhase = 'discovery' | 'requirements' | 'acceptance' | 'design-ready' | 'implementation';

export const BriefQuestionSchema = v.object({
  id: v.string(),
  category: v.string(),
  text: v.string(),
  blocking: v.boolean(),
  status: v.picklist(['open', 'resolved', 'skipped']),
  answer: v.optional(v.string()),
  sourceSpan: v.optional(v.string()),
  askedAt: v.string(),
  resolvedAt: v.optional(v.string()),
});
export type BriefQuestion = v.InferOutput<typeof BriefQuestionSchema>;

export type BriefRequirementStatus = 'draft' | 'confirmed';

export const BriefRequirementSchema = v.object({
  id: v.string(),
  name: v.string(),
  actor: v.optional(v.string()),
  behavior: v.optional(v.string()),
  acceptanceCriteria: v.optional(v.array(v.string())),
  sourceText: v.optional(v.string()),
  status: v.picklist(['draft', 'confirmed']),
});
export type BriefRequirement = v.InferOutput<typeof BriefRequirementSchema>;

export const BriefEvidenceSchema = v.object({
  id: v.string(),
  /** "mind" (Mind recall), "sap" (a live SAP read) or "manual" (given by the user). */
  source: v.string(),
  summary: v.string(),
  provenance: v.optional(v.string()),
  systemId: v.optional(v.string()),
  confidence: v.optional(v.string()),
  stale: v.optional(v.boolean()),
  recordedAt: v.string(),
});

export const BriefDesignFieldsSchema = v.object({
  recommendation: v.optional(v.string()),
  alternatives: v.optional(v.array(v.string())),
  risks: v.optional(v.array(v.string())),
  openQuestions: v.optional(v.array(v.string())),
  cleanCorePosture: v.optional(v.string()),
  extensionApproach: v.optional(v.string()),
  integrationPath: v.optional(v.string()),
  securityModel: v.optional(v.string()),
  deploymentNotes: v.optional(v.string()),
});
export type BriefDesignFields = v.InferOutput<typeof BriefDesignFieldsSchema>;

export const BriefDesignSchema = v.object({
  ...BriefDesignFieldsSchema.entries,
  generatedAt: v.optional(v.string()),
});

/** One planned ABAP, RAP or OData object. */
export const BriefAbapObjectSchema = v.object({
  name: v.string(),
  type: v.string(),
  package: v.optional(v.string()),
  description: v.optional(v.string()),
  sourceFile: v.optional(v.string()),
  testFile: v.optional(v.string()),
  dependencies: v.optional(v.array(v.string())),
  activationOrder: v.optional(v.number()),
  validationGates: v.optional(v.array(v.string())),
  status: v.optional(v.picklist(['planned', 'in-creation', 'created'])),
});
export type BriefAbapObject = v.InferOutput<typeof BriefAbapObjectSchema>;

/** The ABAP objects derived from the approved specification and design. */
export const BriefObjectPlanSchema = v.object({
  objects: v.array(BriefAbapObjectSchema),
  activationOrder: v.optional(v.array(v.string())),
  validationGates: v.optional(v.array(v.string())),
  generatedAt: v.optional(v.string()),
});

export const BriefGeneratedFileSchema = v.object({
  path: v.string(),
  hash: v.optional(v.string()),
  bytes: v.optional(v.number()),
  generatedAt: v.string(),
});

export const BriefValidationResultSchema = v.object({
  gate: v.string(),
  status: v.string(),
  detail: v.optional(v.string()),
  errors: v.optional(v.array(v.string())),
  runAt: v.string(),
});

export const BriefRepairAttemptSchema = v.object({
  attempt: v.number(),
  errors: v.optional(v.array(v.string())),
  fixSummary: v.optional(v.string()),
  status: v.string(),
  runAt: v.string(),
});

/** A memory proposed for keeping. */
export const BriefMemoryCandidateSchema = v.object({
  id: v.string(),
  type: v.string(),
  summary: v.string(),
  evidenceRef: v.optional(v.string()),
  sanitized: v.boolean(),
  localOnly: v.boolean(),
  stagedAt: v.string(),
});

export const BriefManifestSchema = v.object({
  sessionId: v.optional(v.string()),
  schemaVersion: v.optional(v.string()),
  generatedAt: v.optional(v.string()),
  localOnly: v.boolean(),
});

export const BriefSessionSchema = v.object({
  id: v.string(),
  projectId: v.string(),
  projectName: v.optional(v.string()),
  phase: v.picklist(['discovery', 'requirements', 'acceptance', 'design-ready', 'implementation']),
  status: v.picklist(['active', 'completed', 'abandoned']),
  processDescription: v.optional(v.string()),
  /** SAP system ids. */
  targetSystems: v.optional(v.array(v.string())),
  module: v.optional(v.string()),
  goals: v.optional(v.array(v.string())),
  nonGoals: v.optional(v.array(v.string())),
  context: v.optional(v.string()),
  questions: v.array(BriefQuestionSchema),
  requirements: v.array(BriefRequirementSchema),
  evidence: v.array(BriefEvidenceSchema),
  /** Recorded when the brief reaches "design-ready". */
  design: v.optional(BriefDesignSchema),
  objectPlan: v.optional(BriefObjectPlanSchema),
  generatedFiles: v.optional(v.array(BriefGeneratedFileSchema)),
  validationResults: v.optional(v.array(BriefValidationResultSchema)),
  repairAttempts: v.optional(v.array(BriefRepairAttemptSchema)),
  memoryCandidates: v.optional(v.array(BriefMemoryCandidateSchema)),
  manifest: v.optional(BriefManifestSchema),
  createdAt: v.string(),
  updatedAt: v.string(),
  version: v.number(),
});
export type BriefSession = v.InferOutput<typeof BriefSessionSchema>;

/** The rendered specification. */
export const BriefSpecViewSchema = v.object({
  projectId: v.string(),
  path: v.string(),
  content: v.string(),
});
export type BriefSpecView = v.InferOutput<typeof BriefSpecViewSchema>;

// Request bodies.

export interface BriefStartRequest {
  projectId: string;
  processDescription?: string;
  targetSystems?: string[];
  module?: string;
}

export interface BriefQuestionInput {
  category: string;
  text: string;
  blocking?: boolean;
}

export interface BriefAskRequest {
  projectId: string;
  questions: BriefQuestionInput[];
}

export interface BriefAnswerRequest {
  projectId: string;
  questionId: string;
  answer: string;
  sourceSpan?: string;
}

export interface BriefRequirementInput {
  name: string;
  actor?: string;
  behavior?: string;
  sourceText?: string;
  acceptanceCriteria?: string[];
  status?: BriefRequirementStatus;
}

export interface BriefRequirementsRequest {
  projectId: string;
  requirements: BriefRequirementInput[];
}

export interface BriefEvidenceInput {
  source: string;
  summary: string;
  provenance?: string;
  systemId?: string;
  confidence?: string;
  stale?: boolean;
}

export interface BriefEvidenceRequest {
  projectId: string;
  evidence: BriefEvidenceInput[];
}

export interface BriefDesignRequest {
  projectId: string;
  design: BriefDesignFields;
}

export type BriefAbapObjectInput = Pick<BriefAbapObject, 'name' | 'type'> &
  Partial<Omit<BriefAbapObject, 'name' | 'type'>>;

export interface BriefObjectPlanRequest {
  projectId: string;
  objects: BriefAbapObjectInput[];
  activationOrder?: string[];
  validationGates?: string[];
}

export interface BriefGeneratedFilesRequest {
  projectId: string;
  files: { path: string; hash?: string; bytes?: number }[];
}

export interface BriefValidationRequest {
  projectId: string;
  results: { gate: string; status: string; detail?: string; errors?: string[] }[];
}

export interface BriefRepairRequest {
  projectId: string;
  status: string;
  errors?: string[];
  fixSummary?: string;
}

export interface BriefMemoryRequest {
  projectId: string;
  candidates: { type: string; summary: string; evidenceRef?: string }[];
}
