// Turn rendering: one chat turn as the user sees it while it streams and after it settles.
//
// The conversation view renders, inside its `<ul aria-label="Chat transcript">`, one
//   <TurnView key={turn.id} turn={turn} isLast={…} busy={…} onRegenerate={…}
//             systemLabelForId={…} onApprovePlan={…} onCancelPlan={…}
//             onAcceptInvite={…} onDismissInvite={…} onResolveBudgetPause={…} />
// per turn, in order; each `TurnView` is an `<li>`.
// - Key by turn id: streaming then updates the turn in place, and its tool cards (keyed by
//   `toolCallId`), graph view and decision cards keep their open, highlighted or edited state.
// - `TurnView` is memoised: pass stable callbacks (e.g. the send pipeline's actions, a
//   `systemLabelForId` memoised on the offered systems) so a streamed change re-renders only the
//   turn that changed.
// - A decision card shows only when its callbacks are given: plan (`onApprovePlan` with the turn
//   id and the approved text, `onCancelPlan`), invitation (`onAcceptInvite` with the proposal,
//   `onDismissInvite`), budget pause (`onResolveBudgetPause` with the pause id and resume flag).
// - `busy` disables the plan and invitation cards and hides regenerate; budget buttons stay on.
// Nothing here talks to the engine: every decision goes back through these callbacks.
//
// The frame renders `FlowBudgetPauseBanner` once above every view; it clears the pause, then
// answers the engine with `resolveBudgetPause`.
export { TurnView, type TurnViewProps } from './TurnView';
export { ToolCard, type ToolCardProps } from './ToolCard';
export { MessageText, type MessageTextProps } from './MessageText';
export { InviteCard, type InviteCardProps } from './InviteCard';
export { PlanApprovalCard, type PlanApprovalCardProps } from './PlanApprovalCard';
export { BudgetPauseCard, type BudgetPauseCardProps } from './BudgetPauseCard';
export { FlowBudgetPauseBanner, type FlowBudgetPauseBannerProps } from './FlowBudgetPauseBanner';
export { FitGapMatrix, type FitGapMatrixProps } from './FitGapMatrix';
export { ApplyStatusBadge, type ApplyStatusBadgeProps } from './ApplyStatusBadge';
export { describeToolCall, humanizeToolName, type ToolEntry, type ToolLabel } from './model/toolLabels';
export { ATTACHED_TOOL, toolCallCopyText, toolState, type ToolState } from './model/toolCard';
export { tone, type Tone } from './model/results';
export type { ChatTurn as Turn, ChatToolInteraction as ToolInteraction } from '../api';
