// The frame: owns the active view, the engine session, the chat tree and every application-wide
// dialog, and draws the top bar, the side rail, the banners and the active view around them.
import { Suspense, lazy, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { activeProvider, providerConfigured, type Client, type CodingRunView, type FileSettings } from '../api';
import { ErrorBoundary } from '../boot/ErrorBoundary';
import { getAppVersion } from '../desktop/shellBridge';
import { flagEnabled, settingsFlag } from '../boot/featureFlags';
import { OverlayProvider } from '../overlays';
import { ToastProvider } from '../ui/Toast';
import { skipLoginScreen, useAuth } from '../auth/useAuth';
import { ErrorState, LoadingState } from '../ui/ViewState';
import { initDebugLogger, useUpdater, type DebugLoggerHandle } from './placeholderHooks';
import * as Views from './placeholders';
import type { SettingsSection } from './placeholders';
import { activeChat, activeWorkspace, setActiveChatList, toggleId, type AttachmentField } from './activeChat';
import { BackendErrorToasts } from './BackendErrorToasts';
import { isEngineDown } from './engineError';
import { EngineErrorBanner } from './EngineErrorBanner';
import { DEMO_MODE, PAGE_FLAGS, debugConsoleAutoOpen } from '../boot/pageFlags';
import { ReadinessControl } from './ReadinessControl';
import { SideNav } from './SideNav';
import { TopBar } from './TopBar';
import { useCodingRunOverview } from './useCodingRunOverview';
import { useEngineSession } from './useEngineSession';
import { guardView, visibleNavGroups, type View } from './views';
import './frame.css';

// Loaded on first use only.
const MindView = lazy(() => import('./MindViewPlaceholder'));

/** The project the demo's coding-run deep link starts a run for. */
const DEMO_PROJECT_ID = 'proj-demo';

export function AppShell({ client }: { client: Client }) {
  const session = useEngineSession(client);
  const { settings, featureFlags, chatTree, setChatTree } = session;
  const auth = useAuth();
  const updater = useUpdater();

  const [entered, setEntered] = useState(skipLoginScreen);
  const [view, setView] = useState<View>('chat');
  const [sapLoginOpen, setSapLoginOpen] = useState(false);
  const [settingsRefreshKey, setSettingsRefreshKey] = useState(0);
  const [settingsSection, setSettingsSection] = useState<SettingsSection>('providers');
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
  const persona = session.personas.find((p) => p.id === session.activeId);

  const showCodingRun = useCallback((run: CodingRunView) => {
    setCodingRun(run);
    setView('coding-run');
  }, []);
  const runs = useCodingRunOverview(client, showCodingRun);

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

  useEffect(() => {
    if (!debugToolsAvailable) return;
    const handle = initDebugLogger(client);
    setLogger(handle);
    return () => {
      handle.stop();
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

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key.toLowerCase() !== 'k' || !(event.ctrlKey || event.metaKey)) return;
      event.preventDefault();
      setCommandMenuOpen((open) => !open);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);

  const openSettings = useCallback((section?: SettingsSection) => {
    setSettingsSection(section ?? 'providers');
    setView('settings');
  }, []);

  const { boot, setSettings } = session;
  const onSAPConnected = useCallback(() => {
    setSapLoginOpen(false);
    setEntered(true);
    setSettingsRefreshKey((key) => key + 1);
    boot();
  }, [boot]);

  const legalGateOpen = !DEMO_MODE && settings !== null && !settings.ui?.legalAcknowledgedAt;
  const acceptLegalTerms = useCallback(() => {
    if (!settings) return;
    const accepted: FileSettings = { ...settings, ui: { ...settings.ui, legalAcknowledgedAt: new Date().toISOString() } };
    setSettings(accepted);
    client.saveSettings(accepted).catch(() => {});
  }, [client, settings, setSettings]);

  const chat = chatTree ? activeChat(chatTree) : undefined;
  const workspace = chatTree ? activeWorkspace(chatTree) : undefined;
  const setChatList = (field: AttachmentField, ids: string[]) =>
    setChatTree((tree) => (tree ? setActiveChatList(tree, field, ids, new Date().toISOString()) : tree));
  const toggleChatList = (field: AttachmentField, id: string) => {
    const added = !(chat?.[field] ?? []).includes(id);
    setChatList(field, toggleId(chat?.[field] ?? [], id));
    return added;
  };

  const navGroups = visibleNavGroups(access);
  const settingsNeedsProvider = !providerConfigured(activeProvider(settings));
  const engineDown = isEngineDown(session.engineState);
  const feedbackCloud = auth.status !== 'loading' && auth.capabilities?.feedback?.cloud === true;
  const showLogin = !entered && auth.status !== 'signed-in';

  const renderView = () => {
    switch (shownView) {
      case 'chat':
        if (!chat) return null;
        return (
          <div className="chat-layout" key={chat.id}>
            <Views.ChatView
              client={client}
              chat={chat}
              settings={settings}
              planModeAvailable={flagOn('ui.chat.planMode')}
              onOpenSettings={openSettings}
              onSetAutoSkill={session.setAutoSkill}
              onOpenCodingRun={(run) => {
                setCodingRun(run);
                if (run.runId) runs.openDrawer(run.runId);
              }}
              onOpenBuildRun={(runId) => {
                setBuildRunId(runId);
                setView('build');
              }}
            />
            <Views.SessionNotesPanel
              client={client}
              chatId={chat.id}
              turnCount={chat.turns.filter((turn) => !turn.pending).length}
            />
          </div>
        );
      case 'skills':
        return (
          <Views.SkillsView
            client={client}
            activeSkillIds={chat?.skillIds ?? []}
            onToggleSkill={(id) => toggleChatList('skillIds', id)}
            onClearSkills={() => setChatList('skillIds', [])}
            onBackToChat={() => setView('chat')}
          />
        );
      case 'agents':
        return (
          <Views.AgentsView
            client={client}
            activeAgentIds={chat?.agentIds ?? []}
            onToggleAgent={(id) => {
              if (toggleChatList('agentIds', id)) setView('chat');
            }}
            onOpenChat={() => setView('chat')}
          />
        );
      case 'mind':
        return (
          <ErrorBoundary fallback={<ErrorState title="Mind is unavailable." />}>
            <Suspense fallback={<LoadingState label="Loading Mind…" skeleton />}>
              <MindView client={client} settings={settings} setView={setView} />
            </Suspense>
          </ErrorBoundary>
        );
      case 'projects':
        return <Views.ProjectsView client={client} />;
      case 'build':
        return <Views.BuildPanel client={client} runId={buildRunId} onClose={() => setView('chat')} />;
      case 'dashboards':
        return <Views.DashboardsView client={client} />;
      case 'invoice-desk':
        return <Views.InvoiceDeskView client={client} />;
      case 'flow':
        return (
          <Views.FlowPage
            client={client}
            onOpenChat={(chatId) => {
              // Only a chat of the active workspace can be opened.
              if (!workspace?.chats.some((c) => c.id === chatId)) return;
              setChatTree((tree) => (tree ? { ...tree, activeChatId: chatId } : tree));
              setView('chat');
            }}
          />
        );
      case 'connectors':
        return <Views.ConnectorsView client={client} onOpenSettings={() => openSettings('connectors')} />;
      case 'settings':
        return (
          <Views.SettingsView
            client={client}
            updater={updater}
            section={settingsSection}
            onSectionChange={setSettingsSection}
            isSectionHidden={(section) => !flagOn(settingsFlag(section))}
            onSaved={session.settingsSaved}
            onConnected={boot}
            onStartSAPWizard={() => setSapLoginOpen(true)}
            refreshKey={settingsRefreshKey}
          />
        );
      case 'dev':
        return <Views.DeveloperView client={client} activity={session.activity} engineState={session.engineState} />;
      case 'debug':
        return <Views.DebugPanel client={client} />;
      case 'profile':
        return <Views.ProfileView client={client} />;
      case 'legal':
        return <Views.LegalView initialSection="terms" />;
      case 'coding-run':
        if (!codingRun) return null;
        return <Views.CodingRunScreen client={client} run={codingRun} onClose={() => setView('chat')} />;
    }
  };

  return (
    <OverlayProvider>
      <ToastProvider persistent={<Views.UpdateBanner updater={updater} />}>
        <BackendErrorToasts client={client} engineReady={session.engineState === 'ready'} />
        <Views.FlowBudgetPauseBanner pause={session.flowBudgetPause} onResolve={session.resolveBudgetPause} />
        <div
          className="app-shell"
          data-engine={session.engineState}
          data-view={shownView}
          data-sidenav={session.sidebarCollapsed ? 'collapsed' : 'expanded'}
        >
          {showLogin ? <Views.LoginScreen auth={auth} onEnter={() => setEntered(true)} demoAutoEnter={DEMO_MODE} /> : null}
          <Views.SAPSystemLogin
            open={sapLoginOpen}
            onClose={() => setSapLoginOpen(false)}
            client={client}
            onConnected={onSAPConnected}
          />
          <TopBar
            view={shownView}
            setView={setView}
            persona={persona}
            navMenuOpen={navMenuOpen}
            setNavMenuOpen={setNavMenuOpen}
            nav={{ groups: navGroups, settingsNeedsProvider }}
            onConnectSAP={() => setSapLoginOpen(true)}
            onToggleStatus={() => session.setReadinessOpen((open) => !open)}
            renderReadiness={(boundaryRef) => (
              <ReadinessControl
                client={client}
                readiness={session.readiness}
                open={session.readinessOpen}
                onToggle={() => session.setReadinessOpen((open) => !open)}
                onClose={() => session.setReadinessOpen(false)}
                boundaryRef={boundaryRef}
                persona={persona}
                updater={updater}
                onRefresh={boot}
                onOpenSettings={() => openSettings('providers')}
                onReportProblem={() => setBugReportOpen(true)}
                onSendFeedback={() => setFeedbackOpen(true)}
              />
            )}
            terminalButton={<Views.TerminalButton runs={runs.runsOverview} onClick={() => runs.openDrawer()} />}
            debugTools={
              debugToolsAvailable
                ? { consoleOpen, onToggleConsole: () => setConsoleOpen((open) => !open), errorCount }
                : null
            }
          />
          <div className="app-body">
            <SideNav
              collapsed={session.sidebarCollapsed}
              onToggleCollapsed={session.toggleSidebarCollapsed}
              workspacePanel={
                chatTree && workspace && chat ? (
                  <Views.WorkspacePanel tree={chatTree} activeWorkspaceId={workspace.id} activeChatId={chat.id} />
                ) : null
              }
              groups={navGroups}
              view={shownView}
              onSelect={setView}
              settingsNeedsProvider={settingsNeedsProvider}
              personas={session.personas}
              activeId={session.activeId}
              personaError={session.personaError}
              personasCollapsed={session.personasCollapsed}
              onTogglePersonas={session.togglePersonasCollapsed}
              onSelectPersona={session.switchPersona}
              version={version}
              updater={updater}
            />
            <main className="app-main">
              {session.error ? (
                <div className="frame-banner frame-banner-error" role="alert">
                  {session.error}
                </div>
              ) : null}
              {engineDown ? (
                <EngineErrorBanner
                  state={session.engineState}
                  startupError={session.startupError}
                  sidecarBinary={session.sidecarBinary}
                  openSettings={() => openSettings()}
                />
              ) : null}
              <div className="view-frame" key={shownView}>
                {renderView()}
              </div>
            </main>
          </div>
          <Views.RunLogDrawer
            client={client}
            open={runs.logDrawerOpen}
            runId={runs.logDrawerRunId}
            onClose={runs.closeDrawer}
            onOpenFullView={runs.openFullView}
          />
          {consoleOpen && debugToolsAvailable ? (
            <Views.DebugConsole client={client} onClose={() => setConsoleOpen(false)} logger={logger ?? undefined} />
          ) : null}
          <Views.BugReportDialog client={client} open={bugReportOpen} onOpenChange={setBugReportOpen} />
          <Views.LegalGateDialog open={legalGateOpen} onAccept={acceptLegalTerms} onOpenLegalView={() => setView('legal')} />
          <Views.FeedbackDialog client={client} open={feedbackOpen} onOpenChange={setFeedbackOpen} cloud={feedbackCloud} />
          <Views.CommandMenu open={commandMenuOpen} onClose={() => setCommandMenuOpen(false)} />
        </div>
      </ToastProvider>
    </OverlayProvider>
  );
}
