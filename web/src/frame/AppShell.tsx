// The frame: owns the active view, the engine session, the chat tree and every application-wide
// dialog, and draws the top bar, the side rail, the banners and the active view around them.
import { useCallback, useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { activeProvider, messageOf, providerConfigured, type Client, type FileSettings } from '../api';
import { LoginScreen } from '../account';
import { skipLoginScreen, useAuth } from '../auth/useAuth';
import { DEMO_MODE, debugConsoleAutoOpen, flagEnabled, PAGE_FLAGS } from '../flags';
import { runCommand, useCommandShortcuts, useRecentViews, type CommandContext } from '../commands';
import { acceptLegalTerms, shouldShowLegalGate } from '../legal';
import { SettingsFailureToasts } from '../settings';
import { ConfirmDialog, OverlayProvider } from '../overlays';
import { quitOfferText, useQuitOffer } from '../desktop/useQuitOffer';
import { TerminalButton, useRunsOverview } from '../runs';
import { progressOverlayArea } from '../sap';
import { laterGlyphs, LazyPart, lazyComponent, prefetchAreas, SavesProvider, ToastProvider } from '../ui';
import { BackendErrorToasts } from './BackendErrorToasts';
import { isEngineDown } from './engineError';
import { EngineErrorBanner } from './EngineErrorBanner';
import { BANNER_STATUSES, useUpdater, type DemoUpdates } from '../updater';
import { ReadinessControl } from './ReadinessControl';
import { SideNav } from './SideNav';
import type { SettingsMarker } from './NavItems';
import { TopBar } from './TopBar';
import { useFrameSession } from './useFrameSession';
import { chatTreeHandle, type ViewContext } from './viewContext';
import { LazyView, OnceOpened } from './OnceOpened';
import { ChatList } from './ChatList';
import { DIALOG_AREAS, FrameDialogs, type DialogContext } from './dialogRegistry';
import { useDebugTools } from './useDebugTools';
import { useOpenDialogs } from './useOpenDialogs';
import { useAppVersion } from './useAppVersion';
import { CodingRunDeepLink } from './CodingRunDeepLink';
import { useViewTargets } from './useViewTargets';
import { guardView, VIEW_AREAS, viewRow, visibleNavGroups, type View } from './viewRegistry';
import { conversationArea, statusPopoverArea, turnsArea, updaterArea } from './areaLoaders';
import './frame.css';

const FlowBudgetPauseBanner = lazyComponent(turnsArea, (area) => area.FlowBudgetPauseBanner);
const UpdateBanner = lazyComponent(updaterArea, (area) => area.UpdateBanner);
const explainFailure = (error: unknown) => messageOf(error);
export const FRAME_AREAS = [progressOverlayArea, turnsArea, updaterArea, statusPopoverArea, ...DIALOG_AREAS];

export function AppShell({ client, demoUpdates }: { client: Client; demoUpdates: DemoUpdates | null }) {
  const [view, setView] = useState<View>('chat');
  const showChat = useCallback(() => setView('chat'), []);
  const {
    engine,
    readiness,
    settingsDocument,
    settingsLoadFailed,
    featureFlags,
    chat: chatSection,
    rail,
    settingsSaved,
  } = useFrameSession(client, showChat);
  const { settings } = settingsDocument;
  // The desktop program's Quit waits for every writer of the engine's documents.
  const quitOffer = useQuitOffer(
    useMemo(() => [chatSection.leave, settingsDocument.quitWaiter], [chatSection.leave, settingsDocument.quitWaiter]),
  );
  const settingsSlow = useSyncExternalStore(settingsDocument.store.subscribeStatus, () => settingsDocument.store.slow);
  const auth = useAuth();
  const updater = useUpdater(updaterArea, demoUpdates);

  const [entered, setEntered] = useState(skipLoginScreen);
  const version = useAppVersion();
  const dialogs = useOpenDialogs(() => (debugConsoleAutoOpen() ? ['debug-console'] : []));
  const openConsole = useCallback(() => dialogs.open('debug-console'), [dialogs]);
  const debugTools = useDebugTools(client, settings, openConsole);
  const { targets, setSettingsSection, setCodingRun, openSettings, showCodingRun, openBuildRun, refreshSettings } =
    useViewTargets(setView);

  const access = useMemo(
    () => ({ flags: featureFlags, debugToolsAvailable: debugTools.available }),
    [featureFlags, debugTools.available],
  );
  const flagOn = (key: string) => flagEnabled(featureFlags, key);
  const persona = engine.personas.find((p) => p.id === engine.activeId);
  const runs = useRunsOverview(client, showCodingRun);

  // The view guard: a hidden view falls back to chat, which no flag can hide.
  useEffect(() => {
    setView((current) => guardView(current, access));
  }, [view, access]);
  const shownView = guardView(view, access);

  // The chat view's area and the glyphs it draws come at once; the other areas load once the page
  // is idle.
  useEffect(() => {
    conversationArea.load().catch(() => {});
    laterGlyphs.load().catch(() => {});
    return prefetchAreas([...VIEW_AREAS, ...FRAME_AREAS]);
  }, []);

  useEffect(() => {
    if (auth.status === 'signed-in') setEntered(true);
  }, [auth.status]);

  const recentViews = useRecentViews(shownView);
  const commandContext: CommandContext = {
    flagOn,
    showView: setView,
    showSettings: () => setView('settings'),
    openDialog: dialogs.open,
    toggleDialog: dialogs.toggle,
  };
  useCommandShortcuts(commandContext);
  const command = (id: string) => () => runCommand(id, commandContext);

  const { boot } = engine;
  const onSAPConnected = useCallback(() => {
    dialogs.close('sap-login');
    setEntered(true);
    refreshSettings();
    boot();
  }, [dialogs, refreshSettings, boot]);

  const viewContext: ViewContext = {
    client,
    settingsDocument,
    flagOn,
    updater,
    engine: { state: engine.engineState, activity: engine.activity },
    chatTree: chatTreeHandle(chatSection),
    targets,
    // A chat outside the active workspace is not opened.
    openChat: (chatId) => (chatId === undefined ? setView('chat') : chatSection.selectChat(chatId)),
    openSettings,
    setSettingsSection,
    settingsSaved,
    reloadEngine: boot,
    startSAPWizard: command('connect-sap'),
    showCodingRunLog: (run) => {
      setCodingRun(run);
      if (run.runId) runs.openDrawer(run.runId);
    },
    openRunLogs: () => runs.openDrawer(),
    openBuildRun,
    openDashboards: () => setView('dashboards'),
    openProfile: () => setView('profile'),
  };

  const navGroups = visibleNavGroups(access);
  const settingsMarker = settingsMarkerOf(settings, settingsLoadFailed);
  const engineDown = isEngineDown(engine.engineState);
  const showLogin = !entered && auth.status !== 'signed-in';
  const dialogContext: DialogContext = {
    client,
    settings: settingsDocument.store,
    dialogs,
    runs,
    commandContext,
    recentViews,
    onSAPConnected,
    debugTools,
    // Never underneath the login screen, where it would hold the focus unseen.
    legalGateOpen: !showLogin && shouldShowLegalGate(DEMO_MODE, settings !== null, settings?.ui?.legalAcknowledgedAt),
    acceptLegalTerms: () => acceptLegalTerms(settingsDocument),
    showLegal: () => setView('legal'),
    feedbackCloud: auth.status !== 'loading' && auth.capabilities?.feedback?.cloud === true,
  };
  const shownRow = viewRow(shownView);

  return (
    <OverlayProvider>
      <ToastProvider>
        <BackendErrorToasts client={client} engineReady={engine.engineState === 'ready'} />
        <SettingsFailureToasts store={settingsDocument.store} />
        {/* Above the keyed view and the dialogs: a save and its working copy outlive the view that
            started it, and every view and dialog sees the same copies. */}
        <SavesProvider explain={explainFailure}>
          <div
            className="app-shell"
            data-engine={engine.engineState}
            data-view={shownView}
            data-sidenav={rail.sidebarCollapsed ? 'collapsed' : 'expanded'}
          >
            {showLogin ? <LoginScreen auth={auth} onEnter={() => setEntered(true)} demoAutoEnter={DEMO_MODE} /> : null}
            <TopBar
              view={shownView}
              setView={setView}
              persona={persona}
              navMenuOpen={dialogs.isOpen('nav-menu')}
              onToggleNavMenu={command('navigation-menu')}
              onCloseNavMenu={() => dialogs.close('nav-menu')}
              nav={{ groups: navGroups, settingsMarker }}
              chatList={<ChatList chat={chatSection} onChatOpened={() => dialogs.close('nav-menu')} />}
              chatsUnsaved={chatSection.chatsRetrying}
              chatsNotRepaired={chatSection.chatsRetryingRepair}
              settingsUnsaved={settingsSlow}
              onConnectSAP={command('connect-sap')}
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
                  onReportProblem={command('report-problem')}
                  onSendFeedback={command('send-feedback')}
                />
              )}
              terminalButton={<TerminalButton runs={runs.runsOverview} onClick={() => runs.openDrawer()} />}
              debugTools={
                debugTools.available
                  ? {
                      consoleOpen: dialogs.isOpen('debug-console'),
                      onToggleConsole: command('debug-console'),
                      errorCount: debugTools.errorCount,
                    }
                  : null
              }
            />
            {/* A row of its own under the top bar, in every view, so it covers nothing. */}
            {engine.flowBudgetPause ? (
              <LazyPart>
                <FlowBudgetPauseBanner
                  pause={engine.flowBudgetPause}
                  failure={engine.flowBudgetFailure}
                  onResolve={engine.resolveBudgetPause}
                />
              </LazyPart>
            ) : null}
            <div className="app-body">
              <SideNav
                collapsed={rail.sidebarCollapsed}
                onToggleCollapsed={rail.toggleSidebarCollapsed}
                workspacePanel={<ChatList chat={chatSection} />}
                groups={navGroups}
                view={shownView}
                onSelect={setView}
                settingsMarker={settingsMarker}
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
                {PAGE_FLAGS.codingRunDeepLink ? (
                  <CodingRunDeepLink client={client} view={view} showCodingRun={showCodingRun} />
                ) : null}
                <div className="view-frame" key={shownView}>
                  <LazyView label={shownRow.label}>{shownRow.render(viewContext)}</LazyView>
                </div>
              </main>
            </div>
            <FrameDialogs ctx={dialogContext} />
            {/* A row of its own at the foot of the window, under the docked console, so it covers nothing. */}
            <OnceOpened open={BANNER_STATUSES.has(updater.status)}>
              <UpdateBanner updater={updater} />
            </OnceOpened>
            <ConfirmDialog
              open={quitOffer.unsaved.length > 0}
              {...quitOfferText(quitOffer.unsaved)}
              cancelLabel="Keep trying"
              confirmLabel="Quit anyway"
              onConfirm={quitOffer.quitAnyway}
              onClose={quitOffer.keepTrying}
            />
          </div>
        </SavesProvider>
      </ToastProvider>
    </OverlayProvider>
  );
}

function settingsMarkerOf(settings: FileSettings | null, loadFailed: boolean): SettingsMarker {
  if (settings) return providerConfigured(activeProvider(settings)) ? null : 'no-provider';
  return loadFailed ? 'load-failed' : null;
}
