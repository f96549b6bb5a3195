// The one connect run of the application and its blocking overlay, fed by the engine's
// narration on the live socket.
import { createContext, useContext, useEffect, useMemo, useReducer, type ReactNode } from 'react';
import type { Client } from '../../api';
import { Overlay } from '../../overlays';
import { LazyPart, lazyArea, lazyComponent, LoadFailedState } from '../../ui';
import {
  BACKGROUND_ESCAPE_MS,
  narratedStep,
  runReducer,
  type ConnectStepStatus,
  type EndRun,
} from '../model/progressRun';

/** The overlay's chunk: runs start from the SAP views, which are loaded on first use as well. */
export const progressOverlayArea = lazyArea(() => import('./ConnectProgressOverlay'));
const ConnectProgressOverlay = lazyComponent(progressOverlayArea, (area) => area.ConnectProgressOverlay);

export interface ConnectionProgressController {
  /** Starts a run, replacing any other, and opens the overlay. */
  begin(runId: string, title: string): void;
  /** Adds a step of the interface's own to the active run. */
  step(message: string, detail?: string, status?: ConnectStepStatus): void;
  /** Without an error the overlay closes; with one it shows the failure. */
  end(result?: EndRun): void;
}

const ProgressContext = createContext<ConnectionProgressController | null>(null);

const INERT_CONTROLLER: ConnectionProgressController = { begin() {}, step() {}, end() {} };

export interface ConnectionProgressProviderProps {
  client: Pick<Client, 'subscribe'>;
  children?: ReactNode;
  escapeDelayMs?: number;
}

export function ConnectionProgressProvider({
  client,
  children,
  escapeDelayMs = BACKGROUND_ESCAPE_MS,
}: ConnectionProgressProviderProps) {
  // Every call goes through the reducer's queue, never through rendered state: the engine
  // narrates inside the request that follows begin, before any render.
  const [run, dispatch] = useReducer(runReducer, null);

  useEffect(
    () =>
      client.subscribe((event) => {
        if (event.kind !== 'connect-progress') return;
        const { runId, step } = narratedStep(event.connectProgress);
        dispatch({ type: 'step', runId, step });
      }),
    [client],
  );

  const controller = useMemo<ConnectionProgressController>(
    () => ({
      begin: (runId, title) => dispatch({ type: 'begin', runId, title, startedAt: Date.now() }),
      step: (message, detail, status = 'info') =>
        dispatch({ type: 'step', step: detail ? { status, message, detail } : { status, message } }),
      end: (result = {}) => dispatch({ type: 'end', end: result }),
    }),
    [],
  );

  return (
    <ProgressContext.Provider value={controller}>
      {children}
      {run && !run.backgrounded ? (
        // Each run draws the overlay afresh, so a run asks again for code an earlier one could not load.
        <LazyPart
          key={run.runId}
          failed={(retry) => (
            <Overlay open kind="modal" ariaLabel={run.title} onClose={() => dispatch({ type: 'background' })}>
              <LoadFailedState name="Connection progress" retry={retry} />
            </Overlay>
          )}
        >
          <ConnectProgressOverlay
            run={run}
            escapeDelayMs={escapeDelayMs}
            onBackground={() => dispatch({ type: 'background' })}
            onClose={() => dispatch({ type: 'close' })}
          />
        </LazyPart>
      ) : null}
    </ProgressContext.Provider>
  );
}

export function useConnectionProgress(): ConnectionProgressController {
  const controller = useContext(ProgressContext);
  if (!controller) throw new Error('useConnectionProgress requires ConnectionProgressProvider');
  return controller;
}

/** For components that also run without the provider: then every call does nothing. */
export function useOptionalConnectionProgress(): ConnectionProgressController {
  return useContext(ProgressContext) ?? INERT_CONTROLLER;
}
