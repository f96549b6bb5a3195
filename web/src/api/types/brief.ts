// Build briefs: guided sessions, one per project, that work a specification
// out through phased questions. The session is the structured truth; the
// engine renders it into the project as "spec/spec.md". Identifiers and time
// stamps are the engine's, so the inputs carry none.

/** Only moves forward, in this order. */
export type BriefPhase = 'discovery' | 'requirements' | 'acceptance' | 'design-ready' | 'implementation';

export type BriefStatus = 'active' | 'completed' | 'abandoned';

export interface BriefQuestion {
  id: string;
  category: string;
  text: string;
  blocking: boolean;
  status: 'open' | 'resolved' | 'skipped';
  answer?: string;
  sourceSpan?: string;
  askedAt: string;
  resolvedAt?: string;
}

export type BriefRequirementStatus = 'draft' | 'confirmed';

export interface BriefRequirement {
  id: string;
  name: string;
  actor?: string;
  behavior?: string;
  acceptanceCriteria?: string[];
  sourceText?: string;
  status: BriefRequirementStatus;
}

export interface BriefEvidence {
  id: string;
  /** "mind" (Mind recall), "sap" (a live SAP read) or "manual" (given by the user). */
  source: string;
  summary: string;
  provenance?: string;
  systemId?: string;
  confidence?: string;
  stale?: boolean;
  recordedAt: string;
}

export interface BriefDesignFields {
  recommendation?: string;
  alternatives?: string[];
  risks?: string[];
  openQuestions?: string[];
  cleanCorePosture?: string;
  extensionApproach?: string;
  integrationPath?: string;
  securityModel?: string;
  deploymentNotes?: string;
}

export interface BriefDesign extends BriefDesignFields {
  generatedAt?: string;
}

/** One planned ABAP, RAP or OData object. */
export interface BriefAbapObject {
  name: string;
  type: string;
  package?: string;
  description?: string;
  sourceFile?: string;
  testFile?: string;
  dependencies?: string[];
  activationOrder?: number;
  validationGates?: string[];
  status?: 'planned' | 'in-creation' | 'created';
}

/** The ABAP objects derived from the approved specification and design. */
export interface BriefObjectPlan {
  objects: BriefAbapObject[];
  activationOrder?: string[];
  validationGates?: string[];
  generatedAt?: string;
}

export interface BriefGeneratedFile {
  path: string;
  hash?: string;
  bytes?: number;
  generatedAt: string;
}

export interface BriefValidationResult {
  gate: string;
  status: string;
  detail?: string;
  errors?: string[];
  runAt: string;
}

export interface BriefRepairAttempt {
  attempt: number;
  errors?: string[];
  fixSummary?: string;
  status: string;
  runAt: string;
}

/** A memory proposed for keeping. */
export interface BriefMemoryCandidate {
  id: string;
  type: string;
  summary: string;
  evidenceRef?: string;
  sanitized: boolean;
  localOnly: boolean;
  stagedAt: string;
}

export interface BriefManifest {
  sessionId?: string;
  schemaVersion?: string;
  generatedAt?: string;
  localOnly: boolean;
}

export interface BriefSession {
  id: string;
  projectId: string;
  projectName?: string;
  phase: BriefPhase;
  status: BriefStatus;
  processDescription?: string;
  /** SAP system ids. */
  targetSystems?: string[];
  module?: string;
  goals?: string[];
  nonGoals?: string[];
  context?: string;
  questions: BriefQuestion[];
  requirements: BriefRequirement[];
  evidence: BriefEvidence[];
  /** Recorded when the brief reaches "design-ready". */
  design?: BriefDesign;
  objectPlan?: BriefObjectPlan;
  generatedFiles?: BriefGeneratedFile[];
  validationResults?: BriefValidationResult[];
  repairAttempts?: BriefRepairAttempt[];
  memoryCandidates?: BriefMemoryCandidate[];
  manifest?: BriefManifest;
  createdAt: string;
  updatedAt: string;
  version: number;
}

/** The rendered specification. */
export interface BriefSpecView {
  projectId: string;
  path: string;
  content: string;
}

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
