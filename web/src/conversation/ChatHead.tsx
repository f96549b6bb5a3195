// The head row: chat or build mode, the preview/build swap and "Save to My Mind".
import { useState } from 'react';
import type { ChatTurn, Client } from '../api';
import { mindTurns, saveFailureStatus, saveStatusOf, type SaveStatus } from './model/saveToMind';

export interface ChatHeadProps {
  client: Pick<Client, 'summarizeMind'>;
  chatId: string;
  turns: readonly ChatTurn[];
  buildMode: boolean;
  onBuildMode(on: boolean): void;
  /** The preview hides the Build pane: offer the swap back. */
  buildToggle: boolean;
  /** A report exists but its preview was dismissed. */
  previewToggle: boolean;
  onShowBuild(): void;
  onShowPreview(): void;
}

export function ChatHead(props: ChatHeadProps) {
  const { client, chatId, turns } = props;
  const [saving, setSaving] = useState(false);
  const [status, setStatus] = useState<SaveStatus | null>(null);

  const saveToMind = async () => {
    if (!chatId || saving || turns.length === 0) return;
    setStatus(null);
    setSaving(true);
    try {
      setStatus(saveStatusOf(await client.summarizeMind(chatId, mindTurns(turns))));
    } catch (err) {
      setStatus(saveFailureStatus(err));
    } finally {
      setSaving(false);
    }
  };

  return (
    <header className="chat-head">
      <div className="segmented" role="group" aria-label="Mode">
        <button
          type="button"
          title="Chat mode"
          aria-pressed={!props.buildMode}
          onClick={() => props.onBuildMode(false)}
        >
          Chat
        </button>
        <button
          type="button"
          title="Build mode — spec-driven development"
          aria-pressed={props.buildMode}
          onClick={() => props.onBuildMode(true)}
        >
          Build
        </button>
      </div>
      {props.buildToggle ? (
        <button
          type="button"
          className="btn btn-ghost"
          title="Build pane hidden while preview is open — click to swap back"
          onClick={props.onShowBuild}
        >
          Build
        </button>
      ) : null}
      {props.previewToggle ? (
        <button type="button" className="btn btn-ghost" title="Re-open HTML preview" onClick={props.onShowPreview}>
          Preview
        </button>
      ) : null}
      <span className="chat-head-spacer" />
      {status ? (
        <span className={`chat-head-status chat-head-status-${status.kind}`} role="status">
          {status.text}
        </span>
      ) : null}
      <button
        type="button"
        className="btn btn-secondary"
        title="Summarize this chat into a Mind memory you can recall later"
        disabled={saving || turns.length === 0}
        onClick={() => void saveToMind()}
      >
        {saving ? 'Saving…' : 'Save to My Mind'}
      </button>
    </header>
  );
}
