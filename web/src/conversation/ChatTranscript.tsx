// The chat's transcript in its scroll box, which follows the bottom while the user stays near it.
import { useMemo } from 'react';
import type { ChatTurn } from '../api';
import type { ChatSend } from '../chat/views';
import { TurnView } from '../turns';
import type { StickToBottom } from '../ui/views';
import { TranscriptList } from './TranscriptList';

/** How many of the newest turns are always laid out. */
const NEWEST_LAID_OUT = 3;

export type TurnActions = Pick<
  ChatSend,
  'regenerate' | 'approvePlan' | 'cancelPlan' | 'acceptInvite' | 'dismissInvite' | 'resolveBudgetPause'
>;

export interface ChatTranscriptProps {
  turns: readonly ChatTurn[];
  busy: boolean;
  transcript: StickToBottom;
  actions: TurnActions;
  systemLabelForId(id: string): string;
}

export function ChatTranscript({ turns, busy, transcript, actions, systemLabelForId }: ChatTranscriptProps) {
  // Typing re-renders the view; the transcript's elements are made again only when a turn changes.
  const { regenerate, approvePlan, cancelPlan, acceptInvite, dismissInvite, resolveBudgetPause } = actions;
  const turnViews = useMemo(
    () =>
      turns.map((turn, index) => (
        <TurnView
          key={turn.id}
          turn={turn}
          isLast={index === turns.length - 1}
          newest={index >= turns.length - NEWEST_LAID_OUT}
          busy={busy}
          onRegenerate={regenerate}
          systemLabelForId={systemLabelForId}
          onApprovePlan={approvePlan}
          onCancelPlan={cancelPlan}
          onAcceptInvite={acceptInvite}
          onDismissInvite={dismissInvite}
          onResolveBudgetPause={resolveBudgetPause}
        />
      )),
    [
      turns,
      busy,
      systemLabelForId,
      regenerate,
      approvePlan,
      cancelPlan,
      acceptInvite,
      dismissInvite,
      resolveBudgetPause,
    ],
  );

  return (
    <div ref={transcript.scrollRef} className="chat-scroll chat-transcript-scroll" onScroll={transcript.onScroll}>
      <TranscriptList turns={turnViews} contentRef={transcript.contentRef} />
    </div>
  );
}
