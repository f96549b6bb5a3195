// The flow page's engine calls over its reducer (model/flowPage.ts). Answers that arrive for a
// flow no longer selected, or a draft no longer open, are dropped, and list and history reads go
// through the one read hook, so a slow answer never overwrites what is shown. A draft whose
// publish failed is kept, and the page opens on it again, with the failure, until it is published
// or dropped; one whose publish is on its way opens busy, and once published the page shows the
// flow as the engine lists it.
import { useLayoutEffect, useReducer, useRef } from 'react';
import type { Client, FlowRunSummary, FlowWireDef } from '../api';
import { useKeptCopy, useSaves } from '../ui';
import { useEngineRead, type EngineRead } from '../ui/views';
import { validate, type Definition } from './model/flow';
import { flowPageReducer, initialFlowPage, type FlowEditorTab } from './model/flowPage';
import { newFlowDraft, newFlowID } from './model/draft';
import { failureText } from './model/run';
import { toWireDef, wireToDefinition } from './model/wire';
import { requestFlowNotificationPermission } from './notifications';
import type { FlowCatalogClient } from './useFlowCatalog';

export type FlowPageClient = FlowCatalogClient & Pick<Client, 'listFlows' | 'registerFlow' | 'runFlow' | 'flowHistory'>;

export type { FlowEditorTab } from './model/flowPage';

export const FIX_BEFORE_RUN = 'Fix validation errors before running.';

const KEPT_DRAFT = 'flows:draft';

/** The wire form to publish; `toWireDef` never authors a watcher, so the published one is kept. */
function publishable(draft: Definition, published: FlowWireDef | undefined): FlowWireDef {
  const wire = toWireDef(draft);
  return published?.watcher !== undefined ? { ...wire, watcher: published.watcher } : wire;
}

export function useFlowPage(client: FlowPageClient) {
  const saves = useSaves();
  const [state, dispatch] = useReducer(flowPageReducer, undefined, () =>
    initialFlowPage(saves.kept<Definition>(KEPT_DRAFT)),
  );
  const { draft, selectedId } = state;

  // What is on screen now, for the answers of earlier requests to compare against.
  const shown = useRef(state);
  useLayoutEffect(() => {
    shown.current = state;
  });

  // A failed list or history read is drawn in the list's own place, with "Try again".
  const flowList = useEngineRead(() => client.listFlows(), [client], {
    onAnswer: () => dispatch({ type: 'list-answered' }),
  });
  const flows: FlowWireDef[] = flowList.data ?? [];
  // A publish begun by an earlier page: the draft it sends stays open and busy until it ends.
  const publishing = useKeptCopy<Definition>(KEPT_DRAFT, async () => {
    const open = shown.current.draft;
    if (open && open.id === publishedDraft.current && !publishingHere.current)
      dispatch({ type: 'published', id: open.id });
    await flowList.reload();
  });
  const publishingHere = useRef(false);
  const publishedDraft = useRef<string | undefined>(undefined);
  useLayoutEffect(() => {
    if (publishing?.saving) publishedDraft.current = publishing.value.id;
  });
  const busy = state.busy || (publishing?.saving === true && publishing.value.id === draft?.id);

  const draftOpen = draft !== null;
  const historyOf = !draftOpen ? selectedId : null;
  // eslint-disable-next-line react-hooks/exhaustive-deps -- no history read while a draft is open
  const historyRead = useEngineRead(historyOf !== null ? () => client.flowHistory(historyOf) : null, [
    client,
    historyOf,
  ]);
  // Another flow's runs are never shown for this one, nor a failed read's last answer.
  const historyShown = historyRead.loading || historyRead.failed ? undefined : historyRead.data;
  const history = historyShown ?? [];

  const changeDraft = (def: Definition) => {
    dispatch({ type: 'change-draft', draft: def });
    saves.track(KEPT_DRAFT, def);
  };

  /** Opening another draft, or none, drops the unsaved one. */
  const opening = (action: Parameters<typeof dispatch>[0]) => {
    saves.discard(KEPT_DRAFT);
    dispatch(action);
  };

  const chooseFlow = (id: string) => opening({ type: 'choose', id });
  const newFlow = () => opening({ type: 'new', draft: newFlowDraft(newFlowID()) });

  const selected = flows.find((flow) => flow.id === selectedId);

  const edit = () => {
    if (selected) opening({ type: 'edit', draft: wireToDefinition(selected) });
  };

  const draftValid = draft !== null && validate(draft).length === 0;

  const publish = async () => {
    if (!draft || busy || !draftValid) return;
    dispatch({ type: 'publish-started' });
    publishingHere.current = true;
    const wire = publishable(
      draft,
      flows.find((flow) => flow.id === draft.id),
    );
    const outcome = await saves.run({
      failure: `Flow “${draft.name || draft.id}” not published`,
      task: () => client.registerFlow(wire),
      keep: { key: KEPT_DRAFT, value: draft },
      explain: failureText,
    });
    publishingHere.current = false;
    if (!outcome) return;
    if (!outcome.ok) {
      dispatch({ type: 'publish-failed', text: outcome.text });
      return;
    }
    if (shown.current.draft?.id === draft.id) saves.discard(KEPT_DRAFT);
    dispatch({ type: 'published', id: draft.id });
  };

  /** Runs a flow; its answer is shown only while `stillShown` holds. */
  const run = async (start: () => ReturnType<FlowPageClient['runFlow']>, stillShown: () => boolean) => {
    dispatch({ type: 'run-started' });
    try {
      const result = await start();
      if (stillShown()) dispatch({ type: 'run-answered', result });
      return stillShown();
    } catch (err) {
      if (stillShown()) dispatch({ type: 'failed', text: failureText(err) });
      return false;
    } finally {
      dispatch({ type: 'run-ended' });
    }
  };

  const trialRun = async () => {
    if (!draft || busy) return;
    if (validate(draft).length > 0) {
      dispatch({ type: 'failed', text: FIX_BEFORE_RUN });
      return;
    }
    const id = draft.id;
    await run(
      () => client.runFlow('', undefined, toWireDef(draft)),
      () => shown.current.draft?.id === id,
    );
  };

  const runNow = async () => {
    if (!selectedId || busy) return;
    const id = selectedId;
    const answered = await run(
      () => client.runFlow(id),
      () => shown.current.selectedId === id,
    );
    if (answered) await historyRead.reload();
  };

  /** Turning a draft's flow on is the one moment the notification permission is asked for. */
  const toggleEnabled = (id: string, isDraft: boolean) => {
    const next = !state.enabled[id];
    dispatch({ type: 'toggle-enabled', id });
    if (isDraft && next) void requestFlowNotificationPermission();
  };

  return {
    flows,
    flowList,
    draft,
    selected,
    history,
    historyRead: { ...historyRead, data: historyShown } satisfies EngineRead<FlowRunSummary[]>,
    enabled: state.enabled,
    error: state.error,
    busy,
    tab: state.tab,
    lastRun: state.lastRun,
    draftValid,
    setTab: (tab: FlowEditorTab) => dispatch({ type: 'tab', tab }),
    changeDraft,
    chooseFlow,
    newFlow,
    edit,
    publish,
    trialRun,
    runNow,
    toggleEnabled,
    closeResult: () => dispatch({ type: 'close-result' }),
  };
}
