// The fixed texts of the decision cards: invitation heads, budget subjects and the flow banner.
import type { ChatTurnBudgetPause, FlowBudgetPauseEvent, InviteProposal } from '../../api';

interface KindWords {
  plural: string;
  singular: string;
}

function kindWords(proposals: readonly InviteProposal[]): KindWords {
  const agents = proposals.some((p) => p.kind === 'agent');
  const skills = proposals.some((p) => p.kind !== 'agent');
  if (agents && skills) return { plural: 'skills or agents', singular: 'skill or agent' };
  if (agents) return { plural: 'agents', singular: 'agent' };
  return { plural: 'skills', singular: 'skill' };
}

export function inviteHead(proposals: readonly InviteProposal[]): string {
  const words = kindWords(proposals);
  if (proposals.length === 1) return `I found 1 relevant ${words.singular} for this:`;
  return `I found ${proposals.length} relevant ${words.plural} for this:`;
}

export function inviteGroupName(proposals: readonly InviteProposal[]): string {
  return `Proposed ${kindWords(proposals).plural} — pick one or none`;
}

export function confidenceText(confidence: number | undefined): string | undefined {
  return confidence === undefined ? undefined : `confidence ${confidence.toFixed(2)}`;
}

type BudgetPause = Pick<ChatTurnBudgetPause, 'stepsUsed' | 'dim'>;

const stepsOf = (pause: BudgetPause) => pause.stepsUsed ?? 0;

export function budgetSubject(pause: BudgetPause): string {
  if (stepsOf(pause) > 0) return 'Step budget exhausted';
  if (pause.dim) return `${pause.dim.charAt(0).toUpperCase()}${pause.dim.slice(1)} budget exhausted`;
  return 'Budget exhausted';
}

export function budgetDetail(pause: BudgetPause): string {
  const steps = stepsOf(pause);
  if (steps > 0) return `The run paused after ${steps} steps. Continue for ${steps} more?`;
  return 'The run is paused. Continue for one more budget block?';
}

/** The line a decided pause collapses to; null while it is pending. */
export function budgetOutcome(pause: ChatTurnBudgetPause): string | null {
  const subject = budgetSubject(pause).toLowerCase();
  if (pause.status === 'continued') {
    const steps = stepsOf(pause);
    return `${subject} — continued${steps > 0 ? ` for ${steps} more steps` : ''}`;
  }
  if (pause.status === 'stopped') return `${subject} — stopped`;
  return null;
}

export function flowBudgetLabel(pause: Pick<FlowBudgetPauseEvent, 'dim'>): string {
  return pause.dim ? `${pause.dim} budget` : 'budget';
}
