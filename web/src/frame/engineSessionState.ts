// The frame's view of the engine as a reducer: what a boot's answer, a live event, an access-mode
// switch and a flow's budget answer do to it. The hook that sends the requests is a thin
// connection to it.
import type {
  EngineStateView,
  FlowBudgetPauseEvent,
  PersonaSummary,
  StateResponse,
  ToolEvent,
  EngineState,
} from '../api';

/** The developer cockpit shows only the newest tool events. */
const ACTIVITY_LIMIT = 200;

export interface EngineSessionState {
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
}

export const INITIAL_ENGINE_SESSION: EngineSessionState = {
  engineState: 'ready',
  startupError: '',
  sidecarBinary: '',
  personas: [],
  activeId: '',
  personaError: '',
  activity: [],
  flowBudgetPause: null,
  flowBudgetFailure: '',
  error: null,
};

interface BootedAction {
  type: 'booted';
  engineState: EngineState;
  startupError: string;
  sidecarBinary: string;
  personaId: string;
  personas: PersonaSummary[];
}

/** A boot's answer as the reducer takes it; throws where the answer lacks what the frame reads. */
export function bootedWith(answer: StateResponse): BootedAction {
  const { engine } = answer;
  return {
    type: 'booted',
    engineState: engine.state,
    startupError: engine.startupError ?? '',
    sidecarBinary: engine.sidecarBinary ?? '',
    personaId: engine.personaId ?? '',
    personas: answer.personas ?? [],
  };
}

export type EngineSessionAction =
  | { type: 'boot-started' }
  | BootedAction
  | { type: 'boot-failed'; message: string }
  | { type: 'engine-changed'; view: EngineStateView }
  | { type: 'tool-event'; event: ToolEvent }
  | { type: 'engine-shut-down' }
  | { type: 'persona-switch-started' }
  | { type: 'persona-switched'; id: string }
  | { type: 'persona-switch-failed'; message: string }
  | { type: 'budget-paused'; pause: FlowBudgetPauseEvent }
  | { type: 'budget-answered' }
  | { type: 'budget-answer-failed'; pause: FlowBudgetPauseEvent; message: string };

export function engineSessionReducer(state: EngineSessionState, action: EngineSessionAction): EngineSessionState {
  switch (action.type) {
    case 'boot-started':
      return { ...state, error: null };
    case 'booted': {
      const { personas } = action;
      return {
        ...state,
        personas,
        engineState: action.engineState,
        startupError: action.startupError,
        sidecarBinary: action.sidecarBinary,
        // A choice made in this page stands over what a later boot reports.
        activeId: state.activeId || action.personaId || personas[0]?.id || '',
      };
    }
    case 'boot-failed':
      return { ...state, error: `failed to load state: ${action.message}` };
    case 'engine-changed': {
      const { view } = action;
      return {
        ...state,
        engineState: view.state,
        startupError: view.startupError ?? '',
        // A view without the field leaves the binary as it was.
        sidecarBinary: 'sidecarBinary' in view ? (view.sidecarBinary ?? '') : state.sidecarBinary,
      };
    }
    case 'tool-event':
      return { ...state, activity: [...state.activity, action.event].slice(-ACTIVITY_LIMIT) };
    case 'engine-shut-down':
      return { ...state, engineState: 'stopped' };
    case 'persona-switch-started':
      return { ...state, personaError: '' };
    case 'persona-switched':
      return { ...state, activeId: action.id };
    case 'persona-switch-failed':
      return { ...state, personaError: action.message };
    case 'budget-paused':
      return { ...state, flowBudgetPause: action.pause, flowBudgetFailure: '' };
    case 'budget-answered':
      return { ...state, flowBudgetPause: null, flowBudgetFailure: '' };
    case 'budget-answer-failed':
      // An answer the engine did not take leaves the run waiting: the banner asks again and says why.
      return {
        ...state,
        flowBudgetPause: state.flowBudgetPause ?? action.pause,
        flowBudgetFailure: `Budget answer not sent: ${action.message}`,
      };
  }
}
