// Skill and agent catalogs, the recommendation index and the fit-gap analysis.

export interface Skill {
  id: string;
  domain: string;
  title: string;
  icon: string;
  description: string;
  persona: string;
  systemPrompt: string;
  /** Suggested first prompts. */
  starters: string[];
}

export interface SkillsResponse {
  skills: Skill[];
  domains: string[];
  byDomain: Record<string, Skill[]>;
}

/** A named persona bundle the user can pick and talk to. */
export interface Agent {
  id: string;
  category: string;
  title: string;
  icon: string;
  description: string;
  persona: string;
  /** The directive put in front of the chat as a system message while the agent is attached. */
  instructions: string;
  /** The skill ids it brings. */
  skills: string[];
  starters: string[];
}

export interface AgentsResponse {
  agents: Agent[];
  categories: string[];
  byCategory: Record<string, Agent[]>;
}

export interface RecommendStatus {
  /** The index holds the whole catalog and recommendations are live. */
  ready: boolean;
  reason?: string;
  backend?: string;
  /** Embedding model. */
  model?: string;
  dimension?: number;
  indexed?: number;
  skills?: number;
  agents?: number;
}

/** "Unclear": the evidence was not enough. */
export type FitGapClassification = 'Fit' | 'Partial Fit' | 'Gap' | 'Decision Required' | 'Unclear';

export interface FitGapProvenanceRef {
  source: string;
  ref: string;
  observedAt?: string;
  trace?: string;
}

export interface FitGapEvidence {
  category: string;
  strength: string;
  side: string;
  value: string;
  refs?: FitGapProvenanceRef[];
  stale?: boolean;
  conflict?: boolean;
  usageState?: string;
}

export interface FitGapSourceSnapshot {
  systemId: string;
  profile?: string;
  transactions?: string[];
  customObjects?: string[];
  workflows?: string[];
  interfaces?: string[];
  configuration?: string[];
  transports?: string[];
  unresolved?: string[];
  collectedAt?: string;
}

export interface FitGapTargetSnapshot {
  systemId: string;
  templateScope?: string[];
  fioriApps?: string[];
  roles?: string[];
  configuration?: string[];
  apisEvents?: string[];
  extensions?: string[];
  decisions?: string[];
  openConstraints?: string[];
  collectedAt?: string;
}

export interface FitGapInput {
  /** The requirements as text. */
  requirementsRaw: string;
  source?: FitGapSourceSnapshot;
  target?: FitGapTargetSnapshot;
  evidenceByReq?: Record<string, FitGapEvidence[]>;
  scope?: string;
}

export interface FitGapConfidence {
  score?: number;
  level?: string;
  reasons?: string[];
}

export interface FitGapCleanCoreOption {
  tier?: string;
  title: string;
  rationale?: string;
  preferred?: boolean;
  rejected?: boolean;
  rejectionReason?: string;
  score?: number;
}

/** Governance concerns a requirement raises, independent of its classification. */
export interface FitGapGovernanceFlags {
  crossBt?: boolean;
  centralPlatform?: boolean;
  roleAuthorisation?: boolean;
  productiveData?: boolean;
  apiPolicy?: boolean;
  securityReview?: boolean;
  sddDecision?: boolean;
}

export interface FitGapImpactAnalysis {
  impactedProcesses?: string[];
  impactedTransactions?: string[];
  impactedFioriApps?: string[];
  impactedObjects?: string[];
  impactedIntegrations?: string[];
  impactedDataAreas?: string[];
  impactedRoles?: string[];
  releaseRisks?: string[];
}

export interface FitGapTestScope {
  e2eScenarios?: string[];
  regressionCandidates?: string[];
  keyUserValidation?: string[];
  runtimePrioritized?: string[];
  evidenceNeeded?: string[];
}

export interface FitGapRow {
  id: string;
  requirementId: string;
  sourceBehavior?: string;
  targetCapability?: string;
  standardOrTemplateFit?: string;
  classification: FitGapClassification;
  gapType?: string;
  recommendation?: string;
  confidence?: FitGapConfidence;
  evidenceStrength?: string;
  evidenceRefs?: FitGapProvenanceRef[];
  cleanCoreOptions?: FitGapCleanCoreOption[];
  validationQuestions?: string[];
  rationale?: string;
  caveats?: string[];
  governanceFlags?: FitGapGovernanceFlags;
  impact?: FitGapImpactAnalysis;
  testScope?: FitGapTestScope;
}

export interface FitGapRequirement {
  id: string;
  text: string;
  processArea?: string;
  acceptanceCriteria?: string[];
  assumptions?: string[];
  confidence?: FitGapConfidence;
}

export interface FitGapOpenQuestion {
  id: string;
  reason: string;
  blocking: boolean;
  owner?: string;
  relatedRequirement?: string;
}

export interface FitGapAssumption {
  id: string;
  text: string;
  confidence?: FitGapConfidence;
}

export interface FitGapEvidencePack {
  dir: string;
  files: string[];
}

export interface FitGapReport {
  runId: string;
  scope: string;
  requirements: FitGapRequirement[];
  fitGapMatrix: FitGapRow[];
  sourceSystemSnapshot: FitGapSourceSnapshot;
  targetSystemSnapshot: FitGapTargetSnapshot;
  openQuestions?: FitGapOpenQuestion[];
  assumptions?: FitGapAssumption[];
  evidencePack?: FitGapEvidencePack;
  generatedAt?: string;
}

export interface FitGapAnalyzeResult {
  report: FitGapReport;
  explanation?: string;
  evidenceSources?: string[];
  caveats?: string[];
  results?: Record<string, unknown>;
  audit?: unknown[];
}
