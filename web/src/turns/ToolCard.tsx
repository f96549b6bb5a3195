import { memo, useId, useState } from 'react';
import type { ChatToolInteraction } from '../api';
import { CopyButton } from '../overlays/views';
import { Icon, type IconName } from '../ui';
import { argsText, toolCallCopyText, toolState, TOOL_STATE_WORD, type ToolState } from './model/toolCard';
import { describeToolCall } from './model/toolLabels';
import { SelfHealTrail } from './SelfHealTrail';
import { ToolResult } from './ToolResult';

export interface ToolCardProps {
  tool: ChatToolInteraction;
  /** The turn is still streaming: an unanswered call is running. */
  turnPending: boolean;
  systemLabelForId: (id: string) => string;
}

const STATE_ICON: Readonly<Record<ToolState, IconName>> = {
  running: 'checking',
  denied: 'tool-denied',
  error: 'error',
  done: 'check',
  idle: 'tool',
};

export const ToolCard = memo(function ToolCard({ tool, turnPending, systemLabelForId }: ToolCardProps) {
  const [open, setOpen] = useState(false);
  const bodyId = useId();
  const state = toolState(tool, turnPending);
  const word = TOOL_STATE_WORD[state];
  const label = describeToolCall(tool.toolName, tool.args);
  const system = tool.systemId ? systemLabelForId(tool.systemId) : undefined;
  // Spelled out: the parts sit in a flex row, which drops the spaces between them.
  const name = [label.verb, label.detail, system, word].filter((part) => part).join(' ');
  return (
    <div className="tool-card" data-state={state}>
      <button
        type="button"
        className="tool-card-head"
        aria-label={name}
        aria-expanded={open}
        aria-controls={open ? bodyId : undefined}
        onClick={() => setOpen((was) => !was)}
      >
        <Icon name={STATE_ICON[state]} size={14} className="tool-card-icon" />
        <span className="tool-card-verb" title={tool.toolName}>
          {label.verb}
        </span>
        {label.detail !== undefined && (
          <span className="tool-card-detail" title={label.detail}>
            {label.detail}
          </span>
        )}
        {tool.systemId && (
          <span className="tool-card-system" title={tool.systemId}>
            {system}
          </span>
        )}
        {word && <span className="tool-card-state">{word}</span>}
        <Icon name={open ? 'caret-down' : 'caret-right'} size={14} className="tool-card-caret" />
      </button>
      {open && (
        <div className="tool-card-body" id={bodyId}>
          <pre className="tool-card-pre">{argsText(tool.args)}</pre>
          {tool.result !== undefined && <ToolResult toolName={tool.toolName} result={tool.result} />}
          {tool.attempts && tool.attempts.length > 0 && <SelfHealTrail attempts={tool.attempts} />}
          <CopyButton label="Copy tool call" getText={() => toolCallCopyText(tool)} />
        </div>
      )}
    </div>
  );
});
