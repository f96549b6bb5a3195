// The live line of a pending assistant turn: what it is doing and on which system.
import type { ChatTurn } from '../../api';
import { ATTACHED_TOOL } from './toolCard';
import { describeToolCall } from './toolLabels';

export function workingText(turn: Pick<ChatTurn, 'content' | 'tools'>, systemLabelForId: (id: string) => string) {
  const pendingTool = (turn.tools ?? []).find((t) => t.toolName !== ATTACHED_TOOL && t.result === undefined);
  let verb: string;
  if (pendingTool) {
    const label = describeToolCall(pendingTool.toolName, pendingTool.args);
    verb = `${label.verb}${label.detail ? ` ${label.detail}` : ''}…`;
  } else {
    verb = turn.content !== '' ? 'Composing…' : 'Thinking…';
  }
  return pendingTool?.systemId ? `${verb} on ${systemLabelForId(pendingTool.systemId)}` : verb;
}

/** Whole tenths of seconds since the start, with one decimal and "s". */
export function elapsedText(elapsedMs: number): string {
  return `${(Math.floor(Math.max(0, elapsedMs) / 100) / 10).toFixed(1)}s`;
}
