// The flow page as a reducer: which flow is chosen, the draft being edited, the editor's tab, the
// last run and the page's one error line. The hook that sends the requests is a thin connection
// to it; answers of requests for something no longer on screen are dropped before they get here.
import type { FlowRunResult } from '../../api';
import type { Definition } from './flow';

export type FlowEditorTab = 'canvas' | 'runs' | 'settings';

export interface FlowPageState {
  selectedId: string | null;
  draft: Definition | null;
  /** The draft opened last: a draft of another flow opens on the canvas, the same one where it was. */
  lastDraftId: string;
  tab: FlowEditorTab;
  enabled: Readonly<Record<string, boolean>>;
  error: string | null;
  /** A kept draft's failed publish: it stays the error line until the draft is published or dropped. */
  keptFailure: string | null;
  busy: boolean;
  lastRun: FlowRunResult | null;
}

/** The page as it opens: on a draft kept from a failed publish, with its failure, or on nothing. */
export function initialFlowPage(kept: { value: Definition; failure: string | null } | undefined): FlowPageState {
  const failure = kept?.failure || null;
  return {
    selectedId: null,
    draft: kept?.value ?? null,
    lastDraftId: kept?.value.id ?? '',
    tab: 'canvas',
    enabled: {},
    error: failure,
    keptFailure: failure,
    busy: false,
    lastRun: null,
  };
}

export type FlowPageAction =
  | { type: 'choose'; id: string }
  | { type: 'new'; draft: Definition }
  | { type: 'edit'; draft: Definition }
  | { type: 'change-draft'; draft: Definition }
  | { type: 'tab'; tab: FlowEditorTab }
  | { type: 'list-answered' }
  | { type: 'failed'; text: string }
  | { type: 'publish-started' }
  | { type: 'publish-failed'; text: string }
  | { type: 'published'; id: string }
  | { type: 'run-started' }
  | { type: 'run-answered'; result: FlowRunResult }
  | { type: 'run-ended' }
  | { type: 'toggle-enabled'; id: string }
  | { type: 'close-result' };

/** Opening another draft, or none, drops the unsaved one and its kept failure. */
function openDraft(state: FlowPageState, draft: Definition | null): FlowPageState {
  const another = draft !== null && draft.id !== state.lastDraftId;
  return {
    ...state,
    draft,
    keptFailure: null,
    lastDraftId: another ? draft.id : state.lastDraftId,
    tab: another ? 'canvas' : state.tab,
  };
}

export function flowPageReducer(state: FlowPageState, action: FlowPageAction): FlowPageState {
  switch (action.type) {
    case 'choose':
      return { ...openDraft(state, null), selectedId: action.id, lastRun: null };
    case 'new':
      return { ...openDraft(state, action.draft), selectedId: null, lastRun: null, error: null };
    case 'edit':
      return { ...openDraft(state, action.draft), lastRun: null };
    case 'change-draft':
      return { ...state, draft: action.draft };
    case 'tab':
      return { ...state, tab: action.tab };
    case 'list-answered':
      return { ...state, error: state.keptFailure };
    case 'failed':
      return { ...state, error: action.text };
    case 'publish-started':
      return { ...state, busy: true };
    case 'publish-failed':
      return { ...state, busy: false, error: action.text };
    case 'published':
      // The user may have chosen another flow meanwhile; that choice stays.
      if (state.draft?.id !== action.id) return { ...state, busy: false };
      return { ...openDraft(state, null), busy: false, selectedId: action.id, error: null };
    case 'run-started':
      return { ...state, busy: true, lastRun: null };
    case 'run-answered':
      return { ...state, lastRun: action.result, error: null };
    case 'run-ended':
      return { ...state, busy: false };
    case 'toggle-enabled':
      return { ...state, enabled: { ...state.enabled, [action.id]: !state.enabled[action.id] } };
    case 'close-result':
      return { ...state, lastRun: null };
  }
}
