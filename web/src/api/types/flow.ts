// Published flows: versioned node graphs that the engine runs on a schedule
// and delivers to the flow's own chat.

export type FlowWireNodeKind = 'schedule-trigger' | 'ai' | 'landscape' | 'visualization';

export interface FlowWireConfig {
  /** schedule-trigger */
  cron?: string;
  timezone?: string;
  /** ai: the prompt */
  text?: string;
  /** ai: model id; empty: the default */
  model?: string;
  skillIDs?: string[];
  agentIDs?: string[];
  /** visualization: "generate" (default) or "embed" */
  vizMode?: string;
  /** visualization, embed mode: the saved dashboard */
  dashboardID?: string;
  /** visualization, generate mode: theme name */
  theme?: string;
  /** landscape: package scope, e.g. "$ZDEMO" */
  catalogID?: string;
}

export interface FlowWireNode {
  id: string;
  kind: FlowWireNodeKind;
  config: FlowWireConfig;
  /** Canvas coordinates. */
  position: { x: number; y: number };
}

export interface FlowWireEdge {
  source: string;
  target: string;
}

export interface FlowWireDef {
  id: string;
  name: string;
  version: number;
  nodes: FlowWireNode[];
  edges: FlowWireEdge[];
  /** Reserved. */
  watcher?: unknown;
}

export interface FlowRegisterResult {
  ok: true;
  id: string;
}

export interface FlowRunSummary {
  runId: string;
  flowId: string;
  status: string;
  delivered: boolean;
  /** Why nothing was delivered. */
  suppressedReason?: string;
}

export interface FlowRunResult extends FlowRunSummary {
  /** The model's text. */
  output?: string;
  /** Reserved, empty. */
  reportHtml?: string;
  /** The flow's own chat. */
  chatId?: string;
}
