// The conversation of the active chat: the head's mode controls, the start screen or the
// transcript, the composer and at most one side column. Created afresh for every chat.
import { useLayoutEffect, useRef, useState } from 'react';
import {
  activeProvider,
  providerConfigured,
  type Chat,
  type Client,
  type CodingRunView,
  type FileSettings,
} from '../api';
import { useAuth } from '../auth/useAuth';
import type { ChatDrafts, ChatStreamsApi } from '../chat';
import { signInBlocksSend, useChatSend } from '../chat/views';
import { autoGrow, ChatComposer, isNearBottom } from '../composer';
import { isDesktopShell } from '../desktop/shellBridge';
import type { BriefPanelClient, ProjectPickerClient, SpecPanelClient } from '../projects';
import { useOptionalToast } from '../ui';
import { useStickToBottom } from '../ui/views';
import { ChatHead } from './ChatHead';
import { ChatLayout } from './ChatLayout';
import { ChatStart } from './ChatStart';
import { ChatTranscript } from './ChatTranscript';
import { contextMeter } from './contextMeter';
import { SaveReportDialog } from './SaveReportDialog';
import { SideColumn, type DashboardSnapshot } from './SideColumn';
import { useBuildPanePresence } from './useBuildPanePresence';
import { useChatPicks, type ChatPickIds } from './useChatPicks';
import { useChatViewLoads, type ChatViewLoadsClient } from './useChatViewLoads';
import { useModelChoice } from './useModelChoice';
import { useProjectLink } from './useProjectLink';
import { useReportPreview } from './useReportPreview';
import { useScreenshotCapture } from './useScreenshotCapture';
import { useSideColumnSizing } from './useSideColumnSizing';
import './conversation.css';

export type ChatViewClient = ChatViewLoadsClient &
  ProjectPickerClient &
  BriefPanelClient &
  SpecPanelClient &
  Pick<
    Client,
    | 'uploadFile'
    | 'ocrAttachmentText'
    | 'resolveBudgetPause'
    | 'setActiveProject'
    | 'saveDashboard'
    | 'summarizeMind'
    | 'compactChat'
  >;

export interface ChatViewProps extends ChatPickIds {
  client: ChatViewClient;
  chat: Chat;
  streams: Pick<ChatStreamsApi, 'streamChat' | 'setTurnsFor' | 'busy' | 'stop'>;
  /** The frame's store of unsent drafts: this chat's draft outlives the view. */
  drafts: ChatDrafts;
  /** Absent while loading. */
  settings: FileSettings | null;
  planModeAvailable: boolean;
  onOpenSettings(section?: 'providers' | 'sap'): void;
  onToggleAutoSkill(on: boolean): void;
  /** The local model chosen in the menu (empty: none), kept in the settings document. */
  onChooseLocalModel(ref: string): void;
  onOpenDashboards(): void;
  onOpenProfile(): void;
  /** A coding run handed off from the Build pane: the frame opens its log. */
  onCodingRunActive(run: CodingRunView): void;
  /** A build run launched from the Build pane: the frame shows it. */
  onBuildLaunched(runId: string): void;
}

const PROVIDER_PLACEHOLDER = 'Ask anything about this SAP system…';
const NO_PROVIDER_PLACEHOLDER = 'Configure your LLM provider in Settings to start chatting…';

export function ChatView(props: ChatViewProps) {
  const { client, chat, streams, settings } = props;
  const chatId = chat.id;
  const turns = chat.turns;
  const toast = useOptionalToast();
  const auth = useAuth();
  const rootRef = useRef<HTMLDivElement>(null);
  const textareaRef = useRef<HTMLTextAreaElement>(null);
  const fileInputRef = useRef<HTMLInputElement>(null);
  // The transcript follows new content while the user is near its bottom.
  const transcript = useStickToBottom(isNearBottom);

  const loads = useChatViewLoads(client, chatId, settings);
  const configured = providerConfigured(activeProvider(settings));
  const model = useModelChoice(settings, loads.localOptions, props.onChooseLocalModel);

  const picks = useChatPicks(props, loads, settings, () => props.onOpenSettings('sap'));

  const project = useProjectLink(client, chatId, loads.linkedProjectAtStart, loads.rereadLink);
  const buildPane = useBuildPanePresence(project.buildMode);

  const send = useChatSend({
    client,
    chatId,
    drafts: props.drafts,
    turns,
    streams,
    skillIds: props.skillIds,
    agentIds: props.agentIds,
    connectorIds: props.connectorIds,
    offeredSystemIds: picks.attachedSystems,
    setActiveAgents: props.setAgentIds,
    setActiveSkills: props.setSkillIds,
    providerConfigured: configured,
    autoSkillEnabled: settings?.chat?.autoSkill !== false,
    // Only a started sign-in service can ever be waited on.
    signInRequired: signInBlocksSend(auth, auth.signInActive),
    model: model.sendModel,
    buildMode: project.buildMode,
    projectId: project.projectId || undefined,
    planModeAvailable: props.planModeAvailable,
    openSettings: props.onOpenSettings,
    openProfile: props.onOpenProfile,
    followBottom: transcript.pin,
    toast,
  });
  const busy = streams.busy(chatId);
  const { setDraft, draft } = send;

  useLayoutEffect(() => autoGrow(textareaRef.current), [draft]);

  const { follow: followTranscript } = transcript;
  useLayoutEffect(() => followTranscript(), [turns, followTranscript]);

  useScreenshotCapture({
    client,
    send: (turn) => {
      const [attachment] = turn.attachments;
      send.addAttachment({ id: attachment.id, name: attachment.name, mime: 'image/png' });
      setDraft(turn.messages[0].content);
    },
    focusComposer: () => textareaRef.current?.focus(),
    enabled: isDesktopShell(),
  });

  const preview = useReportPreview(turns);
  const [snapshot, setSnapshot] = useState<DashboardSnapshot | null>(null);
  const side = preview.open ? 'preview' : buildPane.present ? 'build' : undefined;
  const sizing = useSideColumnSizing(rootRef, side);

  const meter = contextMeter({
    client,
    turns,
    setTurns: streams.setTurnsFor(chatId),
    modelId: model.activeModelId,
    send,
    busy,
    toast,
  });
  const webSearchAvailable = settings?.webSearch?.enabled === true && (settings.webSearch.providers?.length ?? 0) > 0;

  return (
    <ChatLayout
      rootRef={rootRef}
      side={side}
      style={sizing.style}
      head={
        <ChatHead
          client={client}
          chatId={chatId}
          turns={turns}
          buildMode={project.buildMode}
          onBuildMode={project.setBuildMode}
          buildToggle={preview.open && buildPane.present}
          previewToggle={preview.candidate !== undefined && !preview.open}
          onShowBuild={preview.close}
          onShowPreview={preview.show}
        />
      }
      announcement={send.announcement}
      uploadError={send.uploadError}
      body={
        turns.length === 0 ? (
          <div className="chat-scroll">
            <ChatStart
              onStarter={setDraft}
              skill={picks.skill}
              agent={picks.specialistAgent}
              systemLabel={picks.firstSystemLabel}
              projectId={project.projectId}
            />
          </div>
        ) : (
          <ChatTranscript
            turns={turns}
            busy={busy}
            transcript={transcript}
            actions={send}
            systemLabelForId={picks.systemLabelForId}
          />
        )
      }
      composer={
        <ChatComposer
          value={draft}
          onValueChange={setDraft}
          textareaRef={textareaRef}
          placeholder={configured ? PROVIDER_PLACEHOLDER : NO_PROVIDER_PLACEHOLDER}
          busy={busy}
          onSend={() => void send.send()}
          onStop={() => streams.stop(chatId)}
          sendDisabledReason={send.sendDisabledReason}
          attachments={send.attachments}
          onRemoveAttachment={send.removeAttachment}
          onPickFiles={(files) => void send.onPickFiles(Array.from(files ?? []))}
          fileInputRef={fileInputRef}
          {...picks.composer}
          onClearMentionToken={(start, caret) => {
            setDraft(draft.slice(0, start) + draft.slice(caret));
            requestAnimationFrame(() => textareaRef.current?.setSelectionRange(start, start));
          }}
          autoSkillSkip={send.autoSkillHint}
          onDismissAutoSkillSkip={send.dismissAutoSkillHint}
          planMode={send.planMode}
          onPlanModeChange={send.setPlanMode}
          planModeAvailable={props.planModeAvailable}
          webSearch={send.webSearch}
          onWebSearchChange={send.setWebSearch}
          webSearchAvailable={webSearchAvailable}
          autoSkillEnabled={settings?.chat?.autoSkill !== false}
          onToggleAutoSkill={props.onToggleAutoSkill}
          model={model.menu}
          {...meter}
        />
      }
      aside={
        <>
          <SideColumn
            previewResize={sizing.previewResize}
            specResize={sizing.specResize}
            preview={preview.open && preview.candidate ? preview.candidate : null}
            themeId={settings?.ui?.theme ?? ''}
            onClosePreview={preview.close}
            onSavePreview={setSnapshot}
            buildPane={buildPane}
            client={client}
            chatId={chatId}
            projectId={project.projectId}
            turns={turns}
            onProjectSelected={(picked) => project.setProjectId(picked.id)}
            onBackToProjects={() => void project.unlink()}
            onCodingRunActive={props.onCodingRunActive}
            onBuildLaunched={props.onBuildLaunched}
          />
          <SaveReportDialog
            client={client}
            snapshot={snapshot}
            onClose={() => setSnapshot(null)}
            onSaved={props.onOpenDashboards}
          />
        </>
      }
    />
  );
}
