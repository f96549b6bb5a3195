// The conversation of the active chat: the head's mode controls, the start screen or the
// transcript, the composer and at most one side column. Created afresh for every chat.
import {
  useCallback,
  useEffect,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type RefObject,
} from 'react';
import {
  activeProvider,
  providerConfigured,
  type Chat,
  type ChatTurn,
  type Client,
  type CodingRunView,
  type FileSettings,
} from '../api';
import { useAuth } from '../auth/useAuth';
import type { ChatDrafts, ChatStreamsApi } from '../chat';
import { contextGauge, onCompactNow, signInBlocksSend, useChatSend } from '../chat/views';
import { autoGrow, ChatComposer, isNearBottom } from '../composer';
import { isDesktopShell } from '../desktop/shellBridge';
import { SaveDashboardDialog } from '../dashboards';
import { parseHtmlReportBlock, sideColumnMax, useColumnResize } from '../markdown';
import type { BriefPanelClient, ProjectPickerClient, SpecPanelClient } from '../projects';
import { TurnView } from '../turns';
import { useOptionalToast, useStickToBottom } from '../ui';
import { ChatHead } from './ChatHead';
import { ChatStart } from './ChatStart';
import { chooseModel, modelChoice } from './model/modelChoice';
import {
  attachedSystemIds,
  connectableSystems,
  noConnectedHint,
  offeredSystems,
  resolveSystemLabel,
  storedSystemIdsAfterPick,
} from './model/systems';
import { SideColumn, type DashboardSnapshot } from './SideColumn';
import { TranscriptList } from './TranscriptList';
import { useBuildPanePresence } from './useBuildPanePresence';
import { useChatViewLoads, type ChatViewLoadsClient } from './useChatViewLoads';
import { useScreenshotCapture } from './useScreenshotCapture';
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

export interface ChatViewProps {
  client: ChatViewClient;
  chat: Chat;
  streams: Pick<ChatStreamsApi, 'streamChat' | 'setTurnsFor' | 'busy' | 'stop'>;
  /** The frame's store of unsent drafts: this chat's draft outlives the view. */
  drafts: ChatDrafts;
  skillIds: readonly string[];
  agentIds: readonly string[];
  systemIds: readonly string[];
  connectorIds: readonly string[];
  setSkillIds(ids: readonly string[]): void;
  setAgentIds(ids: readonly string[]): void;
  setSystemIds(ids: readonly string[]): void;
  setConnectorIds(ids: readonly string[]): void;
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

const toggled = (ids: readonly string[], id: string) => (ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id]);

function lastAssistantContent(turns: readonly ChatTurn[]): string {
  return turns.findLast((turn) => turn.role === 'assistant')?.content ?? '';
}

/** The last finished reply: the Build pane reads again once per turn, not once per streamed chunk. */
function lastSettledAssistantContent(turns: readonly ChatTurn[]): string {
  return turns.findLast((turn) => turn.role === 'assistant' && !turn.pending)?.content ?? '';
}

/** The view's width, measured continuously; the window's until the first measurement. */
function useMeasuredWidth(ref: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(() => window.innerWidth);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(([entry]) => setWidth(entry.contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return width;
}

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
  const provider = activeProvider(settings);
  const configured = providerConfigured(provider);

  // Model choice.
  const [override, setOverride] = useState('');
  const settingsLocalRef = settings?.localLlm?.activeModelRef ?? '';
  const [localRef, setLocalRef] = useState(settingsLocalRef);
  useEffect(() => setLocalRef(settingsLocalRef), [settingsLocalRef]);
  const choice = modelChoice({ settings, override, localRef, localOptions: loads.localOptions });

  // Systems.
  const connectable = useMemo(() => connectableSystems(settings), [settings]);
  const offered = useMemo(() => offeredSystems(connectable, loads.connected), [connectable, loads.connected]);
  const attachedSystems = attachedSystemIds(props.systemIds, offered);
  const systemLabelForId = useCallback((id?: string) => resolveSystemLabel(offered, id), [offered]);

  // Build mode and the project link.
  const [buildMode, setBuildMode] = useState(false);
  const [projectId, setProjectId] = useState('');
  useEffect(() => {
    if (!loads.linkedProjectAtStart) return;
    setProjectId(loads.linkedProjectAtStart);
    setBuildMode(true);
  }, [loads.linkedProjectAtStart]);
  const buildPane = useBuildPanePresence(buildMode);

  const send = useChatSend({
    client,
    chatId,
    drafts: props.drafts,
    turns,
    streams,
    skillIds: props.skillIds,
    agentIds: props.agentIds,
    connectorIds: props.connectorIds,
    offeredSystemIds: attachedSystems,
    setActiveAgents: props.setAgentIds,
    setActiveSkills: props.setSkillIds,
    providerConfigured: configured,
    autoSkillEnabled: settings?.chat?.autoSkill !== false,
    // Only a started sign-in service can ever be waited on.
    signInRequired: signInBlocksSend(auth, auth.signInActive),
    model: localRef ? undefined : choice.effectiveOverride || undefined,
    buildMode,
    projectId: projectId || undefined,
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

  // The report preview: the last report block of the last reply; a changed reply opens it again.
  const lastReply = lastAssistantContent(turns);
  const candidate = useMemo(() => parseHtmlReportBlock(lastReply), [lastReply]);
  const [dismissedFor, setDismissedFor] = useState<string | null>(null);
  const previewOpen = candidate !== undefined && dismissedFor !== lastReply;
  const [snapshot, setSnapshot] = useState<DashboardSnapshot | null>(null);

  const viewWidth = useMeasuredWidth(rootRef);
  const columnMax = sideColumnMax(viewWidth);
  const previewResize = useColumnResize({
    storageKey: 'orvia.previewWidth',
    initial: 560,
    min: 360,
    max: columnMax,
    label: 'Resize preview',
  });
  const specResize = useColumnResize({
    storageKey: 'orvia.specWidth',
    initial: 460,
    min: 360,
    max: columnMax,
    label: 'Resize specification',
  });
  const rootStyle = previewOpen
    ? { '--preview-width': `${previewResize.width}px` }
    : buildPane.present
      ? { '--spec-width': `${specResize.width}px` }
      : undefined;

  const gauge = contextGauge({
    modelId: choice.activeModelId,
    turns,
    draft,
    attachments: send.attachments,
    calibrationRatio: send.calibrationRatio,
  });

  const specialistAgent = loads.agents.find((agent) => agent.id === props.agentIds[0]) ?? null;
  const attachedSkills = loads.skills.filter((skill) => props.skillIds.includes(skill.id));
  const attachedAgents = loads.agents.filter((agent) => props.agentIds.includes(agent.id));
  const webSearchAvailable = settings?.webSearch?.enabled === true && (settings.webSearch.providers?.length ?? 0) > 0;

  const pickModel = (value: string) => {
    const next = chooseModel(value, localRef);
    setLocalRef(next.localRef);
    setOverride(next.override);
    if (next.tellEngine !== undefined) props.onChooseLocalModel(next.tellEngine);
  };

  const unlinkProject = () => {
    setProjectId('');
    client.setActiveProject({ chatId, projectId: '' }).catch(() => {});
  };

  // Typing re-renders the view; the transcript's elements are made again only when a turn changes.
  const { regenerate, approvePlan, cancelPlan, acceptInvite, dismissInvite, resolveBudgetPause } = send;
  const turnViews = useMemo(
    () =>
      turns.map((turn, index) => (
        <TurnView
          key={turn.id}
          turn={turn}
          isLast={index === turns.length - 1}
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

  const firstSystemLabel = attachedSystems.length > 0 ? systemLabelForId(attachedSystems[0]) : '';

  return (
    <div
      ref={rootRef}
      className="chat-view"
      style={rootStyle as CSSProperties | undefined}
      data-side={previewOpen ? 'preview' : buildPane.present ? 'build' : undefined}
    >
      <div className="chat-main">
        <ChatHead
          client={client}
          chatId={chatId}
          turns={turns}
          buildMode={buildMode}
          onBuildMode={setBuildMode}
          buildToggle={previewOpen && buildPane.present}
          previewToggle={candidate !== undefined && !previewOpen}
          onShowBuild={() => setDismissedFor(lastReply)}
          onShowPreview={() => setDismissedFor(null)}
        />
        <a className="skip-link" href="#composer-input">
          Skip to composer
        </a>
        <div className="sr-only" role="status" aria-live="polite">
          {send.announcement}
        </div>
        {send.uploadError ? (
          <div className="frame-banner frame-banner-error" role="alert">
            {send.uploadError}
          </div>
        ) : null}
        {turns.length === 0 ? (
          <div className="chat-scroll">
            <ChatStart
              onStarter={setDraft}
              skill={attachedSkills[0] ?? null}
              agent={specialistAgent}
              systemLabel={firstSystemLabel}
              projectId={projectId}
            />
          </div>
        ) : (
          <div ref={transcript.scrollRef} className="chat-scroll chat-transcript-scroll" onScroll={transcript.onScroll}>
            <TranscriptList turns={turnViews} contentRef={transcript.contentRef} />
          </div>
        )}
        <div className="chat-composer-slot">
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
            addMenu={{
              skills: loads.skills,
              agents: loads.agents,
              connectors: loads.connectors,
              selectedSkillIds: props.skillIds,
              selectedAgentIds: props.agentIds,
              selectedConnectorIds: props.connectorIds,
              onToggleSkill: (id) => props.setSkillIds(toggled(props.skillIds, id)),
              onToggleAgent: (id) => props.setAgentIds(toggled(props.agentIds, id)),
              onToggleConnector: (id) => props.setConnectorIds(toggled(props.connectorIds, id)),
            }}
            onClearMentionToken={(start, caret) => {
              setDraft(draft.slice(0, start) + draft.slice(caret));
              requestAnimationFrame(() => textareaRef.current?.setSelectionRange(start, start));
            }}
            attachedSkills={attachedSkills}
            attachedAgents={attachedAgents}
            systems={offered}
            selectedSystemIds={attachedSystems}
            onSystemIdsChange={(ids) => props.setSystemIds(storedSystemIdsAfterPick(props.systemIds, offered, ids))}
            onAddSystem={() => props.onOpenSettings('sap')}
            noConnectedSystemHint={noConnectedHint(connectable, offered)}
            onConnectorIdsChange={props.setConnectorIds}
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
            model={{
              value: choice.value,
              groups: choice.groups,
              triggerModel: choice.triggerModel,
              triggerProvider: choice.triggerProvider,
              onChange: pickModel,
            }}
            contextTokens={gauge.tokenCount}
            contextWindow={gauge.effectiveWindow}
            contextModelId={gauge.modelId}
            contextCalibrated={gauge.calibrated}
            contextUsage={
              gauge.usage
                ? {
                    prompt: gauge.usage.promptTokens,
                    completion: gauge.usage.completionTokens,
                    total: gauge.usage.totalTokens,
                  }
                : undefined
            }
            onCompactNow={() =>
              void onCompactNow({
                client,
                turns,
                setTurns: streams.setTurnsFor(chatId),
                modelId: gauge.modelId,
                effectiveWindow: gauge.effectiveWindow,
                busy,
                guard: send.sendingGuard,
                toast,
              })
            }
          />
        </div>
      </div>
      <SideColumn
        previewResize={previewResize}
        specResize={specResize}
        preview={previewOpen && candidate ? candidate : null}
        themeId={settings?.ui?.theme ?? ''}
        onClosePreview={() => setDismissedFor(lastReply)}
        onSavePreview={setSnapshot}
        buildPane={buildPane}
        client={client}
        chatId={chatId}
        projectId={projectId}
        lastAssistantText={lastSettledAssistantContent(turns)}
        onProjectSelected={(project) => setProjectId(project.id)}
        onBackToProjects={unlinkProject}
        onCodingRunActive={props.onCodingRunActive}
        onBuildLaunched={props.onBuildLaunched}
      />
      <SaveDashboardDialog
        open={snapshot !== null}
        reportTitle={snapshot?.title ?? ''}
        onClose={() => setSnapshot(null)}
        onSave={async (name, description) => {
          if (!snapshot) return;
          const saved = await client.saveDashboard({ name, title: snapshot.title, description, html: snapshot.html });
          toast?.push({ variant: 'success', text: `Saved “${saved.name || name}” to Dashboards` });
          props.onOpenDashboards();
        }}
      />
    </div>
  );
}
