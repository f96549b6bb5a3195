import { createPortal } from 'react-dom';
import { useEffect, useRef, useState, type DragEvent, type KeyboardEvent, type RefObject } from 'react';
import type { AutoSkillSkip, SAPSystem } from '../api';
import { Icon, useNotificationClearance } from '../ui';
import { ChatAddMenu, type ComposerAddMenu } from './ChatAddMenu';
import { ChatComposerConfig } from './ChatComposerConfig';
import { ComposerChips, type AttachedAgent, type AttachedSkill, type ComposerAttachment } from './ComposerChips';
import { ContextChip } from './ContextChip';
import { MentionPopover } from './MentionPopover';
import type { ContextChipUsage } from './model/contextGauge';
import { ModelMenu, type ModelMenuGroup } from './ModelMenu';
import { SystemMultiSelect } from './SystemMultiSelect';
import { useCaretCoords } from './useCaretCoords';
import { useMentionSession } from './useMentionSession';
import './composer.css';

export interface ComposerModel {
  value: string;
  groups: readonly ModelMenuGroup[];
  triggerModel: string;
  triggerProvider?: string;
  onChange: (value: string) => void;
}

export interface ChatComposerProps {
  value: string;
  onValueChange: (value: string) => void;
  textareaRef: RefObject<HTMLTextAreaElement | null>;
  placeholder?: string;

  busy: boolean;
  onSend: () => void;
  onStop: () => void;
  /** Empty when Send may be enabled, else why it is blocked. */
  sendDisabledReason: string;

  attachments: readonly ComposerAttachment[];
  onRemoveAttachment: (index: number) => void;
  onPickFiles: (files: FileList | null) => void;
  fileInputRef: RefObject<HTMLInputElement | null>;

  addMenu: ComposerAddMenu;
  /** Cut the text from `start` to `caret` and put the caret back at `start`. */
  onClearMentionToken: (start: number, caret: number) => void;
  attachedSkills: readonly AttachedSkill[];
  attachedAgents: readonly AttachedAgent[];

  systems: readonly SAPSystem[];
  /** Ordered; the first is the default target. */
  selectedSystemIds: readonly string[];
  onSystemIdsChange: (ids: string[]) => void;
  onAddSystem: () => void;
  /** Systems exist but none is connected. */
  noConnectedSystemHint?: string;
  onConnectorIdsChange: (ids: string[]) => void;

  autoSkillSkip?: AutoSkillSkip | null;
  onDismissAutoSkillSkip?: () => void;

  planMode: boolean;
  onPlanModeChange: (next: boolean) => void;
  planModeAvailable?: boolean;
  webSearch: boolean;
  onWebSearchChange: (next: boolean) => void;
  webSearchAvailable: boolean;
  autoSkillEnabled: boolean;
  onToggleAutoSkill: (next: boolean) => void;

  model: ComposerModel;

  contextTokens: number;
  contextWindow: number;
  contextModelId: string;
  contextCalibrated: boolean;
  contextUsage?: ContextChipUsage;
  onCompactNow?: () => void;
}

const NONE: readonly never[] = [];

const carriesFiles = (event: DragEvent) => Array.from(event.dataTransfer?.types ?? []).includes('Files');

function lineHeightOf(field: HTMLTextAreaElement | null): number {
  if (!field) return 20;
  const style = window.getComputedStyle(field);
  const parsed = Number.parseFloat(style.lineHeight);
  return Number.isFinite(parsed) ? parsed : Number.parseFloat(style.fontSize) * 1.2 || 20;
}

/** The chat input: text, attached things, pickers and Send/Stop. The host owns all state. */
export function ChatComposer(props: ChatComposerProps) {
  const { textareaRef, fileInputRef, addMenu, busy, sendDisabledReason } = props;
  const [dropTarget, setDropTarget] = useState(false);
  const dragDepth = useRef(0);
  const formRef = useRef<HTMLFormElement>(null);
  // Toasts and the update banner rise above the composer instead of covering Send.
  useNotificationClearance(formRef, 'bottom');

  const sentHere = useRef(false);
  useFocusBackAfterReply(busy, sentHere, formRef, textareaRef);
  const send = () => {
    sentHere.current = true;
    props.onSend();
  };

  const mention = useMentionSession(textareaRef, props.value, addMenu, props.onClearMentionToken);
  const caret = useCaretCoords(textareaRef, mention.startIndex);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    // Enter that confirms an input-method composition belongs to the composition.
    if (event.nativeEvent.isComposing || event.keyCode === 229) return;
    if (mention.onKeyDown(event)) return;
    if (event.key === 'Enter' && !event.shiftKey) {
      event.preventDefault();
      send();
    }
  };

  const onDragEnter = (event: DragEvent) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    dragDepth.current += 1;
    setDropTarget(true);
  };
  const onDragOver = (event: DragEvent) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    event.dataTransfer.dropEffect = 'copy';
  };
  const onDragLeave = (event: DragEvent) => {
    if (!carriesFiles(event)) return;
    dragDepth.current = Math.max(0, dragDepth.current - 1);
    if (dragDepth.current === 0) setDropTarget(false);
  };
  const onDrop = (event: DragEvent) => {
    if (!carriesFiles(event)) return;
    event.preventDefault();
    dragDepth.current = 0;
    setDropTarget(false);
    props.onPickFiles(event.dataTransfer.files);
  };

  const connectors = addMenu.connectors ?? NONE;
  const reason = sendDisabledReason;

  return (
    <form
      ref={formRef}
      className="composer"
      data-drop-target={dropTarget || undefined}
      onSubmit={(event) => {
        event.preventDefault();
        if (!busy) send();
      }}
      onDragEnter={onDragEnter}
      onDragOver={onDragOver}
      onDragLeave={onDragLeave}
      onDrop={onDrop}
    >
      <textarea
        ref={textareaRef}
        id="composer-input"
        className="composer-input"
        rows={1}
        aria-label="Message the assistant"
        aria-describedby={reason ? 'chat-send-reason' : undefined}
        aria-autocomplete="list"
        aria-controls={mention.open ? 'composer-mentions' : undefined}
        aria-activedescendant={
          mention.open && mention.items.length > 0 ? `composer-mentions-${mention.highlighted}` : undefined
        }
        placeholder={props.placeholder}
        disabled={busy}
        value={props.value}
        onChange={(event) => props.onValueChange(event.target.value)}
        onKeyDown={onKeyDown}
        onPaste={(event) => {
          const files = event.clipboardData?.files;
          if (!files || files.length === 0) return;
          event.preventDefault();
          props.onPickFiles(files);
        }}
      />
      {mention.open
        ? createPortal(
            <MentionPopover
              popoverRef={mention.popoverRef}
              items={mention.items}
              highlightedIndex={mention.highlighted}
              onSelect={mention.select}
              onHover={mention.setHighlighted}
              onClose={mention.dismiss}
              caretCoords={caret}
              lineHeight={lineHeightOf(textareaRef.current)}
            />,
            document.body,
          )
        : null}
      <ComposerChips
        attachments={props.attachments}
        onRemoveAttachment={props.onRemoveAttachment}
        systems={props.systems}
        selectedSystemIds={props.selectedSystemIds}
        onSystemIdsChange={props.onSystemIdsChange}
        connectors={connectors}
        selectedConnectorIds={addMenu.selectedConnectorIds ?? NONE}
        onConnectorIdsChange={props.onConnectorIdsChange}
        attachedAgents={props.attachedAgents}
        onToggleAgent={addMenu.onToggleAgent}
        attachedSkills={props.attachedSkills}
        onToggleSkill={addMenu.onToggleSkill}
        autoSkillSkip={props.autoSkillSkip}
        onDismissAutoSkillSkip={props.onDismissAutoSkillSkip}
        planOn={props.planMode && props.planModeAvailable !== false}
        onPlanOff={() => props.onPlanModeChange(false)}
      />
      <div className="composer-footer">
        <div className="composer-footer-start">
          <ChatAddMenu {...addMenu} disabled={busy} onAttachFile={() => fileInputRef.current?.click()} />
          <input
            ref={fileInputRef}
            type="file"
            multiple
            hidden
            aria-label="Attach files"
            onChange={(event) => {
              props.onPickFiles(event.target.files);
              // Cleared so the same file can be picked again.
              event.target.value = '';
            }}
          />
          {props.systems.length > 0 ? (
            <SystemMultiSelect
              systems={props.systems}
              selectedIds={props.selectedSystemIds}
              onChange={props.onSystemIdsChange}
              disabled={busy}
            />
          ) : (
            <button
              type="button"
              className="composer-chip-btn"
              aria-label={props.noConnectedSystemHint ? 'Connect SAP system' : 'Add SAP system'}
              title={props.noConnectedSystemHint || 'No SAP system configured — add one in Settings'}
              onClick={props.onAddSystem}
            >
              <Icon name="system-off" size={16} />
              {props.noConnectedSystemHint ? 'Connect system' : 'System'}
            </button>
          )}
          <ContextChip
            tokens={props.contextTokens}
            window={props.contextWindow}
            calibrated={props.contextCalibrated}
            usage={props.contextUsage}
            onCompactNow={props.onCompactNow}
          />
          <ChatComposerConfig
            autoSkillEnabled={props.autoSkillEnabled}
            onToggleAutoSkill={props.onToggleAutoSkill}
            planMode={props.planMode}
            onPlanModeChange={props.onPlanModeChange}
            planModeAvailable={props.planModeAvailable}
            webSearch={props.webSearch}
            onWebSearchChange={props.onWebSearchChange}
            webSearchAvailable={props.webSearchAvailable}
          />
        </div>
        <div className="composer-footer-end">
          <ModelMenu {...props.model} disabled={busy} />
          {/* Two elements, never one changing its type: a Stop whose reply ends during its own
              click would otherwise submit the text waiting in the field. */}
          {busy ? (
            <button
              key="stop"
              type="button"
              className="composer-send"
              data-state="stop"
              title="Stop generating"
              onClick={(event) => {
                event.preventDefault();
                props.onStop();
              }}
            >
              <Icon name="stopped" size={16} />
              <span className="sr-only">Stop</span>
            </button>
          ) : (
            <button
              key="send"
              type="submit"
              className="composer-send"
              disabled={reason !== ''}
              title={reason || 'Send message'}
            >
              <Icon name="send" size={16} />
              <span className="sr-only">Send</span>
            </button>
          )}
          <span id="chat-send-reason" className="sr-only">
            {reason}
          </span>
        </div>
      </div>
    </form>
  );
}

/**
 * The text field is disabled while a reply runs, which drops the focus to the page. When the
 * reply was sent from the composer, the focus comes back to the field once it is enabled again,
 * unless the user has put it somewhere else meanwhile.
 */
function useFocusBackAfterReply(
  busy: boolean,
  sentHere: RefObject<boolean>,
  formRef: RefObject<HTMLFormElement | null>,
  textareaRef: RefObject<HTMLTextAreaElement | null>,
) {
  const replyFromHere = useRef(false);
  useEffect(() => {
    if (busy) {
      replyFromHere.current = sentHere.current;
      sentHere.current = false;
      return;
    }
    if (!replyFromHere.current) return;
    replyFromHere.current = false;
    const focused = document.activeElement;
    const leftOnPage = !focused || focused === document.body || formRef.current?.contains(focused);
    if (leftOnPage) textareaRef.current?.focus();
  }, [busy, sentHere, formRef, textareaRef]);
}
