// Skill and agent catalogs, the recommendation index and the fit-gap analysis.

import * as v from '../core/schema';

export const SkillSchema = v.object({
  id: v.string(),
  domain: v.string(),
  title: v.string(),
  icon: v.string(),
  description: v.string(),
  persona: v.string(),
  systemPrompt: v.string(),
  /** Suggested first prompts. */
  starters: v.array(v.string()),
});
export type Skill = v.InferOutput<typeof SkillSchema>;

export const SkillsResponseSchema = v.object({
  skills: v.array(SkillSchema),
  domains: v.array(v.string()),
  byDomain: v.record(v.string(), v.array(SkillSchema)),
});
export type SkillsResponse = v.InferOutput<typeof SkillsResponseSchema>;

/** A named persona bundle the user can pick and talk to. */
export const AgentSchema = v.object({
  id: v.string(),
  category: v.string(),
  title: v.string(),
  icon: v.string(),
  description: v.string(),
  persona: v.string(),
  /** The directive put in front of the chat as a system message while the agent is attached. */
  instructions: v.string(),
  /** The skill ids it brings. */
  skills: v.array(v.string()),
  starters: v.array(v.string()),
});
export type Agent = v.InferOutput<typeof AgentSchema>;

export const AgentsResponseSchema = v.object({
  agents: v.array(AgentSchema),
  categories: v.array(v.string()),
  byCategory: v.record(v.string(), v.array(AgentSchema)),
});
export type AgentsResponse = v.InferOutput<typeof AgentsResponseSchema>;

export const RecommendStatusSchema = v.object({
  /** The index holds the whole catalog and recommendations are live. */
  ready: v.boolean(),
  reason: v.optional(v.string()),
  backend: v.optional(v.string()),
  /** Embedding model. */
  model: v.optional(v.string()),
  dimension: v.optional(v.number()),
  indexed: v.optional(v.number()),
  skills: v.optional(v.number()),
  agents: v.optional(v.number()),
});
export type RecommendStatus = v.InferOutput<typeof RecommendStatusSchema>;

/** "Unclear": the evidence was not enough. */
export type FitGapClassification = 'Fit' | 'Partial Fit' | 'Gap' | 'Decision Required' | 'Unclear';

export const FitGapProvenanceRefSchema = v.object({
  source: v.string(),
  ref: v.string(),
  observedAt: v.optional(v.string()),
  trace: v.optional(v.string()),
});

export const FitGapEvidenceSchema = v.object({
  category: v.string(),
  strength: v.string(),
  side: v.string(),
  value: v.string(),
  refs: v.optional(v.array(FitGapProvenanceRefSchema)),
  stale: v.optional(v.boolean()),
  conflict: v.optional(v.boolean()),
  usageState: v.optional(v.string()),
});
export type FitGapEvidence = v.InferOutput<typeof FitGapEvidenceSchema>;

export const FitGapSourceSnapshotSchema = v.object({
  systemId: v.string(),
  profile: v.optional(v.string()),
  transactions: v.optional(v.array(v.string())),
  customObjects: v.optional(v.array(v.string())),
  workflows: v.optional(v.array(v.string())),
  interfaces: v.optional(v.array(v.string())),
  configuration: v.optional(v.array(v.string())),
  transports: v.optional(v.array(v.string())),
  unresolved: v.optional(v.array(v.string())),
  collectedAt: v.optional(v.string()),
});
export type FitGapSourceSnapshot = v.InferOutput<typeof FitGapSourceSnapshotSchema>;

export const FitGapTargetSnapshotSchema = v.object({
  systemId: v.string(),
  templateScope: v.optional(v.array(v.string())),
  fioriApps: v.optional(v.array(v.string())),
  roles: v.optional(v.array(v.string())),
  configuration: v.optional(v.array(v.string())),
  apisEvents: v.optional(v.array(v.string())),
  extensions: v.optional(v.array(v.string())),
  decisions: v.optional(v.array(v.string())),
  openConstraints: v.optional(v.array(v.string())),
  collectedAt: v.optional(v.string()),
});
export type FitGapTargetSnapshot = v.InferOutput<typeof FitGapTargetSnapshotSchema>;

export interface FitGapInput {
  /** The requirements as text. */
  requirementsRaw: string;
  source?: FitGapSourceSnapshot;
  target?: FitGapTargetSnapshot;
  evidenceByReq?: Record<string, FitGapEvidence[]>;
  scope?: string;
}

export const FitGapConfidenceSchema = v.object({
  score: v.optional(v.number()),
  level: v.optional(v.string()),
  reasons: v.optional(v.array(v.string())),
});

export const FitGapCleanCoreOptionSchema = v.object({
  tier: v.optional(v.string()),
  title: v.string(),
  rationale: v.optional(v.string()),
  preferred: v.optional(v.boolean()),
  rejected: v.optional(v.boolean()),
  rejectionReason: v.optional(v.string()),
  score: v.optional(v.number()),
});

/** Governance concerns a requirement raises, independent of its classification. */
export const FitGapGovernanceFlagsSchema = v.object({
  crossBt: v.optional(v.boolean()),
  centralPlatform: v.optional(v.boolean()),
  roleAuthorisation: v.optional(v.boolean()),
  productiveData: v.optional(v.boolean()),
  apiPolicy: v.optional(v.boolean()),
  securityReview: v.optional(v.boolean()),
  sddDecision: v.optional(v.boolean()),
});

export const FitGapImpactAnalysisSchema = v.object({
  impactedProcesses: v.optional(v.array(v.string())),
  impactedTransactions: v.optional(v.array(v.string())),
  impactedFioriApps: v.optional(v.array(v.string())),
  impactedObjects: v.optional(v.array(v.string())),
  impactedIntegrations: v.optional(v.array(v.string())),
  impactedDataAreas: v.optional(v.array(v.string())),
  impactedRoles: v.optional(v.array(v.string())),
  releaseRisks: v.optional(v.array(v.string())),
});

export const FitGapTestScopeSchema = v.object({
  e2eScenarios: v.optional(v.array(v.string())),
  regressionCandidates: v.optional(v.array(v.string())),
  keyUserValidation: v.optional(v.array(v.string())),
  runtimePrioritized: v.optional(v.array(v.string())),
  evidenceNeeded: v.optional(v.array(v.string())),
});

export const FitGapRowSchema = v.object({
  id: v.string(),
  requirementId: v.string(),
  sourceBehavior: v.optional(v.string()),
  targetCapability: v.optional(v.string()),
  standardOrTemplateFit: v.optional(v.string()),
  classification: v.picklist(['Fit', 'Partial Fit', 'Gap', 'Decision Required', 'Unclear']),
  gapType: v.optional(v.string()),
  recommendation: v.optional(v.string()),
  confidence: v.optional(FitGapConfidenceSchema),
  evidenceStrength: v.optional(v.string()),
  evidenceRefs: v.optional(v.array(FitGapProvenanceRefSchema)),
  cleanCoreOptions: v.optional(v.array(FitGapCleanCoreOptionSchema)),
  validationQuestions: v.optional(v.array(v.string())),
  rationale: v.optional(v.string()),
  caveats: v.optional(v.array(v.string())),
  governanceFlags: v.optional(FitGapGovernanceFlagsSchema),
  impact: v.optional(FitGapImpactAnalysisSchema),
  testScope: v.optional(FitGapTestScopeSchema),
});
export type FitGapRow = v.InferOutput<typeof FitGapRowSchema>;

export const FitGapRequirementSchema = v.object({
  id: v.string(),
  text: v.string(),
  processArea: v.optional(v.string()),
  acceptanceCriteria: v.optional(v.array(v.string())),
  assumptions: v.optional(v.array(v.string())),
  confidence: v.optional(FitGapConfidenceSchema),
});

export const FitGapOpenQuestionSchema = v.object({
  id: v.string(),
  reason: v.string(),
  blocking: v.boolean(),
  owner: v.optional(v.string()),
  relatedRequirement: v.optional(v.string()),
});

export const FitGapAssumptionSchema = v.object({
  id: v.string(),
  text: v.string(),
  confidence: v.optional(FitGapConfidenceSchema),
});

export const FitGapEvidencePackSchema = v.object({
  dir: v.string(),
  files: v.array(v.string()),
});

export const FitGapReportSchema = v.object({
  runId: v.string(),
  scope: v.string(),
  requirements: v.array(FitGapRequirementSchema),
  fitGapMatrix: v.array(FitGapRowSchema),
  sourceSystemSnapshot: FitGapSourceSnapshotSchema,
  targetSystemSnapshot: FitGapTargetSnapshotSchema,
  openQuestions: v.optional(v.array(FitGapOpenQuestionSchema)),
  assumptions: v.optional(v.array(FitGapAssumptionSchema)),
  evidencePack: v.optional(FitGapEvidencePackSchema),
  generatedAt: v.optional(v.string()),
});

export const FitGapAnalyzeResultSchema = v.object({
  report: FitGapReportSchema,
  explanation: v.optional(v.string()),
  evidenceSources: v.optional(v.array(v.string())),
  caveats: v.optional(v.array(v.string())),
  results: v.optional(v.record(v.string(), v.unknown())),
  audit: v.optional(v.array(v.unknown())),
});
export type FitGapAnalyzeResult = v.InferOutput<typeof FitGapAnalyzeResultSchema>;
