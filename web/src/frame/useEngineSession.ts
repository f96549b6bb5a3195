// The frame's view of the engine: the boot routine, the readiness probe, the live socket and the
// settings-backed toggles. Nothing here is cancelled or serialised: the last answer wins.
import { useCallback, useEffect, useState } from 'react';
import type {
  ChatTree,
  Client,
  EngineState,
  FileSettings,
  FlowBudgetPauseEvent,
  PersonaSummary,
  ReadinessResponse,
  StreamEvent,
  ToolEvent,
  UIPrefs,
} from '../api';
import type { FeatureFlags } from '../boot/featureFlags';
import { applyTheme, CACHED_THEME_KEY } from '../styles/themes';
import { prepareLoadedChatTree, raiseFlowNotification } from './placeholderHooks';
import { READINESS_CHECKING, readinessChecking, readinessFailure } from './readiness';
import { retryWhileConnecting } from './retryWhileConnecting';

/** The developer cockpit shows only the newest tool events. */
export const ACTIVITY_LIMIT = 200;

function messageOf(err: unknown): string {
  return err instanceof Error ? err.message : String(err);
}

export interface EngineSession {
  engineState: EngineState;
  startupError: string;
  sidecarBinary: string;
  personas: PersonaSummary[];
  activeId: string;
  personaError: string;
  activity: ToolEvent[];
  flowBudgetPause: FlowBudgetPauseEvent | null;
  readiness: ReadinessResponse;
  readinessOpen: boolean;
  featureFlags: FeatureFlags;
  /** The boot error banner's text; null when the last boot loaded the state. */
  error: string | null;
  settings: FileSettings | null;
  chatTree: ChatTree | null;
  personasCollapsed: boolean;
  sidebarCollapsed: boolean;
  boot(): void;
  probeReadiness(): void;
  setReadinessOpen(open: boolean | ((open: boolean) => boolean)): void;
  switchPersona(id: string): void;
  setSettings(settings: FileSettings): void;
  /** Stores a document the settings view saved and probes again. */
  settingsSaved(settings: FileSettings): void;
  setChatTree(update: (tree: ChatTree | null) => ChatTree | null): void;
  togglePersonasCollapsed(): void;
  toggleSidebarCollapsed(): void;
  setAutoSkill(on: boolean): void;
  resolveBudgetPause(resume: boolean): void;
}

export function useEngineSession(client: Client): EngineSession {
  const [engineState, setEngineState] = useState<EngineState>('ready');
  const [startupError, setStartupError] = useState('');
  const [sidecarBinary, setSidecarBinary] = useState('');
  const [personas, setPersonas] = useState<PersonaSummary[]>([]);
  const [activeId, setActiveId] = useState('');
  const [personaError, setPersonaError] = useState('');
  const [activity, setActivity] = useState<ToolEvent[]>([]);
  const [flowBudgetPause, setFlowBudgetPause] = useState<FlowBudgetPauseEvent | null>(null);
  const [readiness, setReadiness] = useState<ReadinessResponse>(READINESS_CHECKING);
  const [readinessOpen, setReadinessOpen] = useState(false);
  const [featureFlags, setFeatureFlags] = useState<FeatureFlags>({});
  const [error, setError] = useState<string | null>(null);
  const [settings, setSettings] = useState<FileSettings | null>(null);
  const [chatTree, setChatTree] = useState<ChatTree | null>(null);
  const [personasCollapsed, setPersonasCollapsed] = useState(false);
  const [sidebarCollapsed, setSidebarCollapsed] = useState(false);

  const probeReadiness = useCallback(() => {
    setReadiness(readinessChecking);
    client.probeReadiness().then(
      (answer) => {
        setReadiness(answer);
        if (answer.overall === 'ready') setReadinessOpen(false);
      },
      (err: unknown) => setReadiness(readinessFailure(err)),
    );
  }, [client]);

  const boot = useCallback(() => {
    setError(null);
    retryWhileConnecting(() => client.getState()).then(
      (state) => {
        const personaList = state.personas ?? [];
        setPersonas(personaList);
        setEngineState(state.engine.state);
        setStartupError(state.engine.startupError ?? '');
        setSidecarBinary(state.engine.sidecarBinary ?? '');
        setActiveId((current) => current || state.engine.personaId || personaList[0]?.id || '');
        probeReadiness();
        // Each of these may fail on its own; a missing one only leaves its feature at rest.
        client.getSettings().then(
          (loaded) => {
            setSettings(loaded);
            setPersonasCollapsed(loaded.ui?.personasCollapsed ?? false);
            setSidebarCollapsed(loaded.ui?.sidebarCollapsed ?? false);
          },
          () => {},
        );
        client.getFeatureFlags().then(
          (answer) => setFeatureFlags(answer.flags ?? {}),
          () => {},
        );
        client.getChats().then(
          (tree) => setChatTree(prepareLoadedChatTree(tree)),
          () => {},
        );
      },
      (err: unknown) => setError(`failed to load state: ${messageOf(err)}`),
    );
  }, [client, probeReadiness]);

  useEffect(() => {
    boot();
  }, [boot]);

  useEffect(
    () =>
      client.subscribe((event: StreamEvent) => {
        switch (event.kind) {
          case 'state': {
            const view = event.state;
            if (!view) return;
            setEngineState(view.state);
            setStartupError(view.startupError ?? '');
            if ('sidecarBinary' in view) setSidecarBinary(view.sidecarBinary ?? '');
            return;
          }
          case 'event': {
            const toolEvent = event.event;
            if (toolEvent) setActivity((prev) => [...prev, toolEvent].slice(-ACTIVITY_LIMIT));
            return;
          }
          case 'flow-delivered':
            if (event.flowDelivery) raiseFlowNotification(event.flowDelivery);
            return;
          case 'flow-budget-pause':
            if (event.budgetPause) setFlowBudgetPause(event.budgetPause);
            return;
          case 'shutdown':
            setEngineState('stopped');
            return;
          default:
            // connect-progress belongs to the connect progress overlay.
            return;
        }
      }),
    [client],
  );

  // The cached theme stays until the settings arrive; then the settings decide.
  const settingsLoaded = settings !== null;
  const themeId = settings?.ui?.theme;
  useEffect(() => {
    if (!settingsLoaded) return;
    const applied = applyTheme(themeId);
    try {
      window.localStorage.setItem(CACHED_THEME_KEY, applied.id);
    } catch {
      // Storage may be disabled; the next start then paints the default first.
    }
  }, [settingsLoaded, themeId]);

  const switchPersona = useCallback(
    (id: string) => {
      setPersonaError('');
      client.setPersona(id).then(
        () => setActiveId(id),
        (err: unknown) => setPersonaError((err instanceof Error && err.message) || 'switching access mode failed'),
      );
    },
    [client],
  );

  // Writes one change into the loaded settings and saves the whole document; failures are ignored.
  const saveLocally = useCallback(
    (change: (loaded: FileSettings) => FileSettings) => {
      if (!settings) return;
      const next = change(settings);
      setSettings(next);
      client.saveSettings(next).catch(() => {});
    },
    [client, settings],
  );

  const saveUIPref = useCallback(
    (pref: Partial<UIPrefs>) => saveLocally((loaded) => ({ ...loaded, ui: { ...loaded.ui, ...pref } })),
    [saveLocally],
  );

  const togglePersonasCollapsed = useCallback(() => {
    const next = !personasCollapsed;
    setPersonasCollapsed(next);
    saveUIPref({ personasCollapsed: next });
  }, [personasCollapsed, saveUIPref]);

  const toggleSidebarCollapsed = useCallback(() => {
    const next = !sidebarCollapsed;
    setSidebarCollapsed(next);
    saveUIPref({ sidebarCollapsed: next });
  }, [sidebarCollapsed, saveUIPref]);

  const setAutoSkill = useCallback(
    (on: boolean) => saveLocally((loaded) => ({ ...loaded, chat: { ...loaded.chat, autoSkill: on } })),
    [saveLocally],
  );

  const settingsSaved = useCallback(
    (saved: FileSettings) => {
      setSettings(saved);
      probeReadiness();
    },
    [probeReadiness],
  );

  const resolveBudgetPause = useCallback(
    (resume: boolean) => {
      if (!flowBudgetPause) return;
      setFlowBudgetPause(null);
      client.resolveBudgetPause(flowBudgetPause.pauseId, resume).catch(() => {});
    },
    [client, flowBudgetPause],
  );

  return {
    engineState,
    startupError,
    sidecarBinary,
    personas,
    activeId,
    personaError,
    activity,
    flowBudgetPause,
    readiness,
    readinessOpen,
    featureFlags,
    error,
    settings,
    chatTree,
    personasCollapsed,
    sidebarCollapsed,
    boot,
    probeReadiness,
    setReadinessOpen,
    switchPersona,
    setSettings,
    settingsSaved,
    setChatTree,
    togglePersonasCollapsed,
    toggleSidebarCollapsed,
    setAutoSkill,
    resolveBudgetPause,
  };
}
