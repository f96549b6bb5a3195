// The frame: owns the active view, the engine session, the chat tree and every application-wide
// dialog, and draws the top bar, the side rail, the banners and the active view around them.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { activeProvider, providerConfigured, type Client, type CodingRunView } from '../api';
import { LoginScreen } from '../account';
import { skipLoginScreen, useAuth } from '../auth/useAuth';
import { flagEnabled } from '../boot/featureFlags';
import { DEMO_MODE, PAGE_FLAGS, debugConsoleAutoOpen } from '../boot/pageFlags';
import { paletteCommands, useCommandShortcuts, useRecentViews, type CommandContext } from '../commands';
import { getAppVersion } from '../desktop/shellBridge';
import { acceptLegalTerms, shouldShowLegalGate } from '../legal';
import { OverlayProvider } from '../overlays';
import { TerminalButton, useRunsOverview } from '../runs';
import { progressOverlayArea } from '../sap';
import { DEFAULT_SETTINGS_SECTION, type SettingsSection } from '../settings';
import { lazyComponent, prefetchAreas, ToastProvider } from '../ui';
import { BackendErrorToasts } from './BackendErrorToasts';
import { isEngineDown } from './engineError';
import { EngineErrorBanner } from './EngineErrorBanner';
import { BANNER_STATUSES, useUpdater } from '../updater';
import type { DebugLoggerHandle } from '../diagnostics';
import { ReadinessControl } from './ReadinessControl';
import { SideNav } from './SideNav';
import { TopBar } from './TopBar';
import { useFrameSession } from './useFrameSession';
import type { ChatTreeHandle, ViewContext } from './viewContext';
import { LazyPart, LazyView, OnceOpened } from './OnceOpened';
import { guardView, VIEW_AREAS, viewRow, visibleNavGroups, type View } from './viewRegistry';
import {
  conversationArea,
  devtoolsArea,
  diagnosticsArea,
  legalArea,
  paletteArea,
  runsArea,
  sapArea,
  supportArea,
  turnsArea,
  updaterArea,
} from './areaLoaders';
import './frame.css';

// The dialogs, drawer and console around the views come with their areas' chunks, on first open.
const DebugConsole = lazyComponent(devtoolsArea, (area) => area.DebugConsole);
const RunLogDrawer = lazyComponent(runsArea, (area) => area.RunLogDrawer);
const SAPSystemLogin = lazyComponent(sapArea, (area) => area.SAPSystemLogin);
const BugReportDialog = lazyComponent(supportArea, (area) => area.BugReportDialog);
const FeedbackDialog = lazyComponent(supportArea, (area) => area.FeedbackDialog);
const WorkspacePanel = lazyComponent(conversationArea, (area) => area.WorkspacePanel);
const LegalGateDialog = lazyComponent(legalArea, (area) => area.LegalGateDialog);
const FlowBudgetPauseBanner = lazyComponent(turnsArea, (area) => area.FlowBudgetPauseBanner);
const CommandMenu = lazyComponent(paletteArea, (area) => area.CommandMenu);
const UpdateBanner = lazyComponent(updaterArea, (area) => area.UpdateBanner);
export const FRAME_AREAS = [
  progressOverlayArea,
  diagnosticsArea,
  devtoolsArea,
  paletteArea,
  runsArea,
  sapArea,
  supportArea,
  turnsArea,
  updaterArea,
];

/** The project the demo's coding-run deep link starts a run for. */
const DEMO_PROJECT_ID = 'proj-demo';

export function AppShell({ client }: { client: Client }) {
  const [view, setView] = useState<View>('chat');
  const showChat = useCallback(() => setView('chat'), []);
  const {
    engine,
    readiness,
    settingsDocument,
    featureFlags,
    chat: chatSection,
    rail,
    settingsSaved,
  } = useFrameSession(client, showChat);
  const { settings } = settingsDocument;
  const auth = useAuth();
  const updater = useUpdater();

  const [entered, setEntered] = useState(skipLoginScreen);
  const [sapLoginOpen, setSapLoginOpen] = useState(false);
  const [settingsRefreshKey, setSettingsRefreshKey] = useState(0);
  const [settingsSection, setSettingsSection] = useState<SettingsSection>(DEFAULT_SETTINGS_SECTION);
  const [bugReportOpen, setBugReportOpen] = useState(false);
  const [feedbackOpen, setFeedbackOpen] = useState(false);
  const [commandMenuOpen, setCommandMenuOpen] = useState(false);
  const [navMenuOpen, setNavMenuOpen] = useState(false);
  const [consoleOpen, setConsoleOpen] = useState(debugConsoleAutoOpen);
  const [logger, setLogger] = useState<DebugLoggerHandle | null>(null);
  const [codingRun, setCodingRun] = useState<CodingRunView | null>(null);
  const [buildRunId, setBuildRunId] = useState<string | null>(null);
  const [version, setVersion] = useState('dev');

  const developerMode = settings?.ui?.developerMode === true;
  const debugToolsAvailable = PAGE_FLAGS.debugToolsHardEnabled || developerMode;
  const access = useMemo(() => ({ flags: featureFlags, debugToolsAvailable }), [featureFlags, debugToolsAvailable]);
  const flagOn = (key: string) => flagEnabled(featureFlags, key);
  const persona = engine.personas.find((p) => p.id === engine.activeId);

  const showCodingRun = useCallback((run: CodingRunView) => {
    setCodingRun(run);
    setView('coding-run');
  }, []);
  const runs = useRunsOverview(client, showCodingRun);

  // The view guard: a hidden view falls back to chat, which no flag can hide.
  useEffect(() => {
    setView((current) => guardView(current, access));
  }, [view, access]);
  const shownView = guardView(view, access);

  useEffect(() => {
    let live = true;
    void getAppVersion().then((v) => live && setVersion(v));
    return () => {
      live = false;
    };
  }, []);

  // The chat view's area comes at once; the other areas load once the page is idle.
  useEffect(() => {
    conversationArea.load().catch(() => {});
    return prefetchAreas([...VIEW_AREAS, ...FRAME_AREAS]);
  }, []);

  useEffect(() => {
    if (!debugToolsAvailable) return;
    let live = true;
    let handle: DebugLoggerHandle | null = null;
    void diagnosticsArea.load().then(({ initDebugLogger }) => {
      if (!live) return;
      handle = initDebugLogger(client);
      setLogger(handle);
    });
    return () => {
      live = false;
      handle?.stop();
      setLogger(null);
    };
  }, [debugToolsAvailable, client]);

  // The debug toggle's badge: error entries in the capture's local buffer.
  const [errorCount, setErrorCount] = useState(0);
  useEffect(() => {
    if (!logger) {
      setErrorCount(0);
      return;
    }
    setErrorCount(logger.buffer.filter((entry) => entry.level === 'error').length);
    return logger.subscribe((entry) => {
      if (entry.level === 'error') setErrorCount((count) => count + 1);
    });
  }, [logger]);

  // Developer mode switched on while the page is open opens the console; on at boot does not.
  const seenDeveloperMode = useRef<boolean | null>(null);
  useEffect(() => {
    if (!settings) return;
    if (seenDeveloperMode.current === false && developerMode) setConsoleOpen(true);
    seenDeveloperMode.current = developerMode;
  }, [settings, developerMode]);

  useEffect(() => {
    if (auth.status === 'signed-in') setEntered(true);
  }, [auth.status]);

  const deepLinkStarted = useRef(false);
  useEffect(() => {
    if (!PAGE_FLAGS.codingRunDeepLink || deepLinkStarted.current || view === 'coding-run') return;
    deepLinkStarted.current = true;
    client.createCodingRun(DEMO_PROJECT_ID).then(
      (run) => {
        if (run.runId) showCodingRun(run);
      },
      () => {},
    );
  }, [client, view, showCodingRun]);

  const recentViews = useRecentViews(shownView);
  const commandContext: CommandContext = {
    toggleCommandPalette: () => setCommandMenuOpen((open) => !open),
    flagOn,
    showView: setView,
    showSettings: () => setView('settings'),
    openBugReport: () => setBugReportOpen(true),
    openFeedback: () => setFeedbackOpen(true),
  };
  useCommandShortcuts(commandContext);

  const openSettings = useCallback((section?: SettingsSection) => {
    setSettingsSection(section ?? DEFAULT_SETTINGS_SECTION);
    setView('settings');
  }, []);

  const { boot } = engine;
  const onSAPConnected = useCallback(() => {
    setSapLoginOpen(false);
    setEntered(true);
    setSettingsRefreshKey((key) => key + 1);
    boot();
  }, [boot]);

  const { chatTree, activeWorkspace: workspace, activeChat: chat } = chatSection;
  const chatTreeHandle: ChatTreeHandle = {
    ...chatSection,
    toggleActiveList: (field, id) => {
      const ids = chatSection[field];
      const added = !ids.includes(id);
      const next = added ? [...ids, id] : ids.filter((x) => x !== id);
      if (field === 'skillIds') chatSection.setActiveSkills(next);
      else chatSection.setActiveAgents(next);
      return added;
    },
  };

  const viewContext: ViewContext = {
    client,
    settingsDocument,
    flagOn,
    updater,
    engine: { state: engine.engineState, activity: engine.activity },
    chatTree: chatTreeHandle,
    targets: { settingsSection, settingsRefreshKey, buildRunId, codingRun },
    // A chat outside the active workspace is not opened.
    openChat: (chatId) => (chatId === undefined ? setView('chat') : chatSection.selectChat(chatId)),
    openSettings,
    setSettingsSection,
    settingsSaved,
    reloadEngine: boot,
    startSAPWizard: () => setSapLoginOpen(true),
    showCodingRunLog: (run) => {
      setCodingRun(run);
      if (run.runId) runs.openDrawer(run.runId);
    },
    openRunLogs: () => runs.openDrawer(),
    openBuildRun: (runId) => {
      setBuildRunId(runId);
      setView('build');
    },
    openDashboards: () => setView('dashboards'),
    openProfile: () => setView('profile'),
  };

  // The rail's chat list; the compact menu shows the same one and closes once a chat is opened.
  const workspacePanel = (onChatOpened?: () => void) =>
    chatTree && workspace && chat ? (
      <LazyPart>
        <WorkspacePanel
          tree={chatTree}
          activeWorkspaceId={workspace.id}
          activeChatId={chat.id}
          onSelectWorkspace={chatSection.selectWorkspace}
          onCreateWorkspace={chatSection.createWorkspace}
          onRenameWorkspace={chatSection.renameWorkspace}
          onDeleteWorkspace={chatSection.deleteWorkspace}
          onSelectChat={(id) => {
            chatSection.selectChat(id);
            onChatOpened?.();
          }}
          onCreateChat={() => {
            chatSection.createChat();
            onChatOpened?.();
          }}
          onRenameChat={chatSection.renameChat}
          onDeleteChat={chatSection.deleteChat}
          isChatStreaming={chatSection.streams.busy}
          hasChatNewActivity={chatSection.streams.hasNewActivity}
          onChatSeen={chatSection.streams.markSeen}
        />
      </LazyPart>
    ) : null;

  const navGroups = visibleNavGroups(access);
  const settingsNeedsProvider = !providerConfigured(activeProvider(settings));
  const engineDown = isEngineDown(engine.engineState);
  const feedbackCloud = auth.status !== 'loading' && auth.capabilities?.feedback?.cloud === true;
  const showLogin = !entered && auth.status !== 'signed-in';
  // Never underneath the login screen, where it would hold the focus unseen.
  const legalGateOpen =
    !showLogin && shouldShowLegalGate(DEMO_MODE, settings !== null, settings?.ui?.legalAcknowledgedAt);
  const shownRow = viewRow(shownView);

  return (
    <OverlayProvider>
      <ToastProvider
        persistent={
          <OnceOpened open={BANNER_STATUSES.has(updater.status)}>
            <UpdateBanner updater={updater} />
          </OnceOpened>
        }
      >
        <BackendErrorToasts client={client} engineReady={engine.engineState === 'ready'} />
        {engine.flowBudgetPause ? (
          <LazyPart>
            <FlowBudgetPauseBanner pause={engine.flowBudgetPause} onResolve={engine.resolveBudgetPause} />
          </LazyPart>
        ) : null}
        <div
          className="app-shell"
          data-engine={engine.engineState}
          data-view={shownView}
          data-sidenav={rail.sidebarCollapsed ? 'collapsed' : 'expanded'}
        >
          {showLogin ? <LoginScreen auth={auth} onEnter={() => setEntered(true)} demoAutoEnter={DEMO_MODE} /> : null}
          <OnceOpened
            open={sapLoginOpen}
            frame={{ label: 'New SAP Connection', titled: true, onClose: () => setSapLoginOpen(false) }}
          >
            <SAPSystemLogin
              open={sapLoginOpen}
              onClose={() => setSapLoginOpen(false)}
              client={client}
              settings={settingsDocument.store}
              onConnected={onSAPConnected}
            />
          </OnceOpened>
          <TopBar
            view={shownView}
            setView={setView}
            persona={persona}
            navMenuOpen={navMenuOpen}
            setNavMenuOpen={setNavMenuOpen}
            nav={{ groups: navGroups, settingsNeedsProvider }}
            chatList={workspacePanel(() => setNavMenuOpen(false))}
            chatsUnsaved={chatSection.chatsUnsaved}
            onConnectSAP={() => setSapLoginOpen(true)}
            onToggleStatus={() => readiness.setReadinessOpen((open) => !open)}
            renderReadiness={(boundaryRef) => (
              <ReadinessControl
                client={client}
                readiness={readiness.readiness}
                open={readiness.readinessOpen}
                onToggle={() => readiness.setReadinessOpen((open) => !open)}
                onClose={() => readiness.setReadinessOpen(false)}
                boundaryRef={boundaryRef}
                persona={persona}
                updater={updater}
                onRefresh={boot}
                onOpenSettings={() => openSettings('providers')}
                onReportProblem={() => setBugReportOpen(true)}
                onSendFeedback={() => setFeedbackOpen(true)}
              />
            )}
            terminalButton={<TerminalButton runs={runs.runsOverview} onClick={() => runs.openDrawer()} />}
            debugTools={
              debugToolsAvailable
                ? { consoleOpen, onToggleConsole: () => setConsoleOpen((open) => !open), errorCount }
                : null
            }
          />
          <div className="app-body">
            <SideNav
              collapsed={rail.sidebarCollapsed}
              onToggleCollapsed={rail.toggleSidebarCollapsed}
              workspacePanel={workspacePanel()}
              groups={navGroups}
              view={shownView}
              onSelect={setView}
              settingsNeedsProvider={settingsNeedsProvider}
              personas={engine.personas}
              activeId={engine.activeId}
              personaError={engine.personaError}
              personasCollapsed={rail.personasCollapsed}
              onTogglePersonas={rail.togglePersonasCollapsed}
              onSelectPersona={engine.switchPersona}
              version={version}
              updater={updater}
            />
            <main className="app-main">
              {engine.error ? (
                <div className="frame-banner frame-banner-error" role="alert">
                  {engine.error}
                </div>
              ) : null}
              {engineDown ? (
                <EngineErrorBanner
                  state={engine.engineState}
                  startupError={engine.startupError}
                  sidecarBinary={engine.sidecarBinary}
                  openSettings={() => openSettings()}
                />
              ) : null}
              <div className="view-frame" key={shownView}>
                <LazyView label={shownRow.label}>{shownRow.render(viewContext)}</LazyView>
              </div>
            </main>
          </div>
          <OnceOpened
            open={runs.logDrawerOpen}
            frame={{ label: 'Run logs', kind: 'drawer', onClose: runs.closeDrawer }}
          >
            <RunLogDrawer
              client={client}
              open={runs.logDrawerOpen}
              runId={runs.logDrawerRunId}
              onClose={runs.closeDrawer}
              onOpenFullView={runs.openFullView}
            />
          </OnceOpened>
          {consoleOpen && debugToolsAvailable ? (
            <LazyPart>
              <DebugConsole client={client} onClose={() => setConsoleOpen(false)} logger={logger ?? undefined} />
            </LazyPart>
          ) : null}
          <OnceOpened
            open={bugReportOpen}
            frame={{ label: 'Report a bug', titled: true, onClose: () => setBugReportOpen(false) }}
          >
            <BugReportDialog client={client} open={bugReportOpen} onOpenChange={setBugReportOpen} />
          </OnceOpened>
          <OnceOpened
            open={legalGateOpen}
            frame={{ label: 'Terms of Use & Disclaimer', titled: true, dismissible: false, onClose: () => {} }}
          >
            <LegalGateDialog
              open={legalGateOpen}
              onAccept={() => acceptLegalTerms(settingsDocument)}
              onOpenLegalView={() => setView('legal')}
            />
          </OnceOpened>
          <OnceOpened
            open={feedbackOpen}
            frame={{ label: 'Send feedback', titled: true, onClose: () => setFeedbackOpen(false) }}
          >
            <FeedbackDialog client={client} open={feedbackOpen} onOpenChange={setFeedbackOpen} cloud={feedbackCloud} />
          </OnceOpened>
          <OnceOpened
            open={commandMenuOpen}
            frame={{ label: 'Command palette', kind: 'command', onClose: () => setCommandMenuOpen(false) }}
          >
            <CommandMenu
              open={commandMenuOpen}
              onClose={() => setCommandMenuOpen(false)}
              commands={paletteCommands(commandContext, recentViews)}
            />
          </OnceOpened>
        </div>
      </ToastProvider>
    </OverlayProvider>
  );
}
