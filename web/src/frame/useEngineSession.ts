// The frame's view of the engine: the boot routine, the access modes, the tool activity and the
// live socket, connected to their reducer. Nothing here is cancelled or serialised: the last
// answer wins.
import { useCallback, useEffect, useReducer, useRef } from 'react';
import { type Client, type StreamEvent, messageOf } from '../api';
import { onEngineStopped } from '../desktop/shellBridge';
import type { SettingsStore } from '../settings';
import { flowsArea } from './areaLoaders';
import {
  bootedWith,
  engineSessionReducer,
  INITIAL_ENGINE_SESSION,
  type EngineSessionState,
} from './engineSessionState';
import { retryWhileConnecting } from './retryWhileConnecting';

export interface EngineSession extends EngineSessionState {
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
  const [state, dispatch] = useReducer(engineSessionReducer, INITIAL_ENGINE_SESSION);

  const connected = useRef(onConnected);
  useEffect(() => {
    connected.current = onConnected;
  });

  const boot = useCallback(() => {
    dispatch({ type: 'boot-started' });
    // A throw while the answer is read takes the failure path, as a failed request does.
    retryWhileConnecting(() => client.getState())
      .then((answer) => {
        dispatch(bootedWith(answer));
        connected.current();
      })
      .catch((err: unknown) => dispatch({ type: 'boot-failed', message: messageOf(err) }));
  }, [client]);

  useEffect(() => {
    boot();
  }, [boot]);

  useEffect(
    () =>
      client.subscribe((event: StreamEvent) => {
        switch (event.kind) {
          case 'state':
            dispatch({ type: 'engine-changed', view: event.state });
            return;
          case 'event':
            dispatch({ type: 'tool-event', event: event.event });
            return;
          case 'flow-delivered': {
            // The flow area comes with the later areas' chunk; a notification can wait for it.
            const delivery = event.flowDelivery;
            flowsArea
              .load()
              .then((flows) => flows.raiseFlowNotification(delivery))
              .catch((error: unknown) =>
                console.warn('flow notification not shown, its code could not be loaded:', error),
              );
            return;
          }
          case 'flow-budget-pause':
            dispatch({ type: 'budget-paused', pause: event.budgetPause });
            return;
          case 'shutdown':
            dispatch({ type: 'engine-shut-down' });
            return;
          default:
            // connect-progress belongs to the connect progress overlay.
            return;
        }
      }),
    [client],
  );

  // An engine that ends without its shutdown frame (a crash) is stopped all the same; the shell
  // keeps the page off the port from then on.
  useEffect(() => onEngineStopped(() => dispatch({ type: 'engine-shut-down' })), []);

  const switchPersona = useCallback(
    (id: string) => {
      dispatch({ type: 'persona-switch-started' });
      settings
        .changeOnEngine(() => client.setPersona(id))
        .then(() => dispatch({ type: 'persona-switched', id }))
        .catch((err: unknown) =>
          dispatch({ type: 'persona-switch-failed', message: messageOf(err, 'switching access mode failed') }),
        );
    },
    [client, settings],
  );

  const pause = state.flowBudgetPause;
  const resolveBudgetPause = useCallback(
    (resume: boolean) => {
      if (!pause) return;
      dispatch({ type: 'budget-answered' });
      client
        .resolveBudgetPause(pause.pauseId, resume)
        .catch((failure: unknown) => dispatch({ type: 'budget-answer-failed', pause, message: messageOf(failure) }));
    },
    [client, pause],
  );

  return { ...state, boot, switchPersona, resolveBudgetPause };
}
