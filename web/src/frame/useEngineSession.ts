// The frame's view of the engine: the boot routine, the access modes, the tool activity and the
// live socket. Nothing here is cancelled or serialised: the last answer wins.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  type Client,
  type EngineState,
  type FlowBudgetPauseEvent,
  type PersonaSummary,
  type StreamEvent,
  type ToolEvent,
  messageOf,
} from '../api';
import type { SettingsStore } from '../settings';
import { flowsArea } from './areaLoaders';
import { retryWhileConnecting } from './retryWhileConnecting';

/** The developer cockpit shows only the newest tool events. */
export const ACTIVITY_LIMIT = 200;

export interface EngineSession {
  engineState: EngineState;
  startupError: string;
  sidecarBinary: string;
  personas: PersonaSummary[];
  activeId: string;
  personaError: string;
  activity: ToolEvent[];
  flowBudgetPause: FlowBudgetPauseEvent | null;
  /** Why the last answer to the flow's budget pause did not reach the engine; empty when it did. */
  flowBudgetFailure: string;
  /** The boot error banner's text; null when the last boot loaded the state. */
  error: string | null;
  /** Loads the engine state (riding out a cold start), then calls `onConnected`. */
  boot(): void;
  switchPersona(id: string): void;
  resolveBudgetPause(resume: boolean): void;
}

/**
 * `onConnected` runs after every boot that loaded the state: the place for the loads that need a
 * reachable engine. The latest one given is called, so it need not be stable.
 */
export function useEngineSession(
  client: Pick<Client, 'getState' | 'subscribe' | 'setPersona' | 'resolveBudgetPause'>,
  onConnected: () => void,
  // The engine keeps the chosen persona in the settings document.
  settings: Pick<SettingsStore, 'changeOnEngine'>,
): EngineSession {
  const [engineState, setEngineState] = useState<EngineState>('ready');
  const [startupError, setStartupError] = useState('');
  const [sidecarBinary, setSidecarBinary] = useState('');
  const [personas, setPersonas] = useState<PersonaSummary[]>([]);
  const [activeId, setActiveId] = useState('');
  const [personaError, setPersonaError] = useState('');
  const [activity, setActivity] = useState<ToolEvent[]>([]);
  const [flowBudgetPause, setFlowBudgetPause] = useState<FlowBudgetPauseEvent | null>(null);
  const [flowBudgetFailure, setFlowBudgetFailure] = useState('');
  const [error, setError] = useState<string | null>(null);

  const connected = useRef(onConnected);
  useEffect(() => {
    connected.current = onConnected;
  });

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
        connected.current();
      },
      (err: unknown) => setError(`failed to load state: ${messageOf(err)}`),
    );
  }, [client]);

  useEffect(() => {
    boot();
  }, [boot]);

  useEffect(
    () =>
      client.subscribe((event: StreamEvent) => {
        switch (event.kind) {
          case 'state': {
            const view = event.state;
            setEngineState(view.state);
            setStartupError(view.startupError ?? '');
            if ('sidecarBinary' in view) setSidecarBinary(view.sidecarBinary ?? '');
            return;
          }
          case 'event': {
            const toolEvent = event.event;
            setActivity((prev) => [...prev, toolEvent].slice(-ACTIVITY_LIMIT));
            return;
          }
          case 'flow-delivered': {
            // The flow area comes with the later areas' chunk; a notification can wait for it.
            const delivery = event.flowDelivery;
            flowsArea.load().then(
              (flows) => flows.raiseFlowNotification(delivery),
              (error: unknown) => console.warn('flow notification not shown, its code could not be loaded:', error),
            );
            return;
          }
          case 'flow-budget-pause':
            setFlowBudgetPause(event.budgetPause);
            setFlowBudgetFailure('');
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

  const switchPersona = useCallback(
    (id: string) => {
      setPersonaError('');
      settings
        .changeOnEngine(() => client.setPersona(id))
        .then(
          () => setActiveId(id),
          (err: unknown) => setPersonaError(messageOf(err, 'switching access mode failed')),
        );
    },
    [client, settings],
  );

  const resolveBudgetPause = useCallback(
    (resume: boolean) => {
      const pause = flowBudgetPause;
      if (!pause) return;
      setFlowBudgetPause(null);
      setFlowBudgetFailure('');
      // An answer the engine did not take leaves the run waiting: the banner asks again and says why.
      client.resolveBudgetPause(pause.pauseId, resume).catch((failure: unknown) => {
        setFlowBudgetPause((now) => now ?? pause);
        setFlowBudgetFailure(`Budget answer not sent: ${messageOf(failure)}`);
      });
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
    flowBudgetFailure,
    error,
    boot,
    switchPersona,
    resolveBudgetPause,
  };
}
