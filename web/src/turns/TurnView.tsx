import { memo, useState } from 'react';
import type { ChatTurn, GraphTurnState, InviteProposal } from '../api';
import { useRevealGrace } from '../composer';
import { ChatGraphRunView } from '../graphRun/views';
import { CopyButton } from '../overlays/views';
import { Icon } from '../ui';
import { BudgetPauseCard } from './BudgetPauseCard';
import { InviteCard } from './InviteCard';
import { MessageText } from './MessageText';
import { ATTACHED_TOOL } from './model/toolCard';
import { workingText } from './model/workingLine';
import { PlanApprovalCard } from './PlanApprovalCard';
import { ToolCard } from './ToolCard';
import { WorkingLine } from './WorkingLine';
import './turns.css';

export interface TurnViewProps {
  turn: ChatTurn;
  /** The last turn of the chat: only it offers regenerate. */
  isLast: boolean;
  /**
   * One of the chat's newest turns, always laid out, so the bottom a following view scrolls to is
   * its real one (the others, out of sight, lay out as placeholders).
   */
  newest: boolean;
  /** The chat has a request under way. */
  busy: boolean;
  onRegenerate: () => void;
  /** A SAP system id's display label; the empty text for no id. */
  systemLabelForId: (id: string) => string;
  onApprovePlan?: (turnId: string, text: string) => void;
  onCancelPlan?: (turnId: string) => void;
  onAcceptInvite?: (turnId: string, proposal: InviteProposal) => void;
  onDismissInvite?: (turnId: string) => void;
  onResolveBudgetPause?: (turnId: string, pauseId: string, resume: boolean) => void;
}

/** One turn of a transcript, as a list item. Key it by turn id, so streaming never recreates it. */
export const TurnView = memo(function TurnView(props: TurnViewProps) {
  return props.turn.role === 'user' ? (
    <UserTurn content={props.turn.content} newest={props.newest} />
  ) : (
    <AssistantTurn {...props} />
  );
});

/**
 * The class of a turn's element. The newest turns are marked by their own turn, never by their
 * place among the list's children: a selector on that place would restyle every turn each time
 * earlier turns are drawn above them.
 */
const turnClass = (role: 'user' | 'assistant', newest: boolean) => `turn turn-${role}${newest ? ' turn-newest' : ''}`;

function UserTurn({ content, newest }: { content: string; newest: boolean }) {
  const { revealed, bind } = useRevealGrace();
  return (
    <li className={turnClass('user', newest)} data-revealed={revealed} {...bind}>
      <div className="turn-bubble turn-bubble-user">{content}</div>
      <CopyButton className="turn-copy" label="copy prompt" icon getText={() => content} />
    </li>
  );
}

function ReplyBubble({ content, pending }: { content: string; pending: boolean }) {
  const { revealed, bind } = useRevealGrace();
  return (
    <div className="turn-reply" data-revealed={revealed} {...bind}>
      <div className="turn-bubble turn-bubble-assistant">
        <MessageText text={content} />
        {pending && <span className="turn-cursor" aria-hidden="true" />}
      </div>
      <CopyButton className="turn-copy" label="copy reply" icon getText={() => content} />
    </div>
  );
}

/** Holds the graph's expanded flag for the turn, so node ticks never collapse it. */
function TurnGraph({ state }: { state: GraphTurnState }) {
  const [expanded, setExpanded] = useState(false);
  return <ChatGraphRunView state={state} expanded={expanded} onExpandChange={setExpanded} />;
}

function AssistantTurn({
  turn,
  isLast,
  newest,
  busy,
  onRegenerate,
  systemLabelForId,
  onApprovePlan,
  onCancelPlan,
  onAcceptInvite,
  onDismissInvite,
  onResolveBudgetPause,
}: TurnViewProps) {
  const pending = turn.pending === true;
  const tools = (turn.tools ?? []).filter((tool) => tool.toolName !== ATTACHED_TOOL);
  const planAwaiting = turn.plan?.status === 'pending';
  const invite = turn.invite;
  const pause = turn.budgetPause;
  const canRegenerate = isLast && !pending && !busy && !planAwaiting;
  return (
    <li className={turnClass('assistant', newest)}>
      {/* eslint-disable-next-line orvia-engine/drawn-rows -- one turn's tool calls, drawn with the turn */}
      {tools.map((tool) => (
        <ToolCard key={tool.toolCallId} tool={tool} turnPending={pending} systemLabelForId={systemLabelForId} />
      ))}
      {turn.content !== '' && <ReplyBubble content={turn.content} pending={pending} />}
      {turn.graph && <TurnGraph state={turn.graph} />}
      {planAwaiting && onApprovePlan && onCancelPlan && (
        <PlanApprovalCard
          text={turn.plan!.text}
          busy={busy}
          onApprove={(text) => onApprovePlan(turn.id, text)}
          onCancel={() => onCancelPlan(turn.id)}
        />
      )}
      {invite?.status === 'pending' && invite.proposals.length > 0 && onAcceptInvite && onDismissInvite && (
        <InviteCard
          proposals={invite.proposals}
          busy={busy}
          onAccept={(proposal) => onAcceptInvite(turn.id, proposal)}
          onDismiss={() => onDismissInvite(turn.id)}
        />
      )}
      {pause && onResolveBudgetPause && (
        <BudgetPauseCard
          pause={pause}
          onContinue={() => onResolveBudgetPause(turn.id, pause.pauseId, true)}
          onStop={() => onResolveBudgetPause(turn.id, pause.pauseId, false)}
        />
      )}
      {pending && <WorkingLine text={workingText(turn, systemLabelForId)} />}
      {turn.stopped && (
        <p className="turn-stopped">
          <Icon name="stopped" size={14} /> stopped
        </p>
      )}
      {turn.error !== undefined && (
        <p className="turn-error" role="alert">
          <Icon name="error" size={14} /> {turn.error}
        </p>
      )}
      {canRegenerate && (
        <button
          type="button"
          className="btn btn-ghost turn-regenerate"
          aria-label="regenerate reply"
          onClick={onRegenerate}
        >
          <Icon name="regenerate" size={14} />
        </button>
      )}
    </li>
  );
}
