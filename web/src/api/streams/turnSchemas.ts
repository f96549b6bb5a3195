// The parts of a chat turn that its events bring and the chat tree stores: the invitation's
// proposals, the agent graph's plan and phases, a tool call's repair steps. The events
// (eventSchemas.ts) and the stored turns (storedTurns.ts) check them with these same schemas.
import * as v from '../core/schema';
import { optional } from './eventFields';

const stringList = v.array(v.string());

export const inviteProposalSchema = v.object({
  kind: v.picklist(['skill', 'agent']),
  id: v.string(),
  title: v.string(),
  icon: v.string(),
  reason: optional(v.string()),
  confidence: optional(v.number()),
});

export const graphPhaseSchema = v.picklist(['created', 'plan', 'execute', 'verify', 'reduce', 'synthesize', 'done']);

export const graphWorkerSpecSchema = v.object({
  id: v.string(),
  role: v.string(),
  objective: v.string(),
  dependsOn: optional(stringList),
  systemPrompt: optional(v.string()),
  tools: optional(stringList),
});

export const graphPlanSchema = v.object({ objective: v.string(), workers: v.array(graphWorkerSpecSchema) });

export const toolAttemptPhaseSchema = v.picklist([
  'clean_error',
  'rewritten',
  'retried',
  'schema_fetched',
  'field_corrected',
]);

export const graphRunStatusSchema = v.picklist(['completed', 'blocked', 'failed', 'cancelled']);
