// The flow page's state and its engine calls. Answers that arrive for a flow no longer selected,
// or a draft no longer open, are dropped, and so are list and history reads a newer read has
// overtaken, so a slow answer never overwrites what is shown. A draft whose publish failed is
// kept, and the page opens on it again, with the failure, until it is published or dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Client, FlowRunResult, FlowRunSummary, FlowWireDef } from '../api';
import { createOrderGate, useSaves } from '../ui';
import { useEngineRead } from '../ui/views';
import { validate, type Definition } from './model/flow';
import { newFlowDraft, newFlowID } from './model/draft';
import { failureText } from './model/run';
import { toWireDef, wireToDefinition } from './model/wire';
import { requestFlowNotificationPermission } from './notifications';
import type { FlowCatalogClient } from './useFlowCatalog';

export type FlowPageClient = FlowCatalogClient & Pick<Client, 'listFlows' | 'registerFlow' | 'runFlow' | 'flowHistory'>;

export type FlowEditorTab = 'canvas' | 'runs' | 'settings';

export const FIX_BEFORE_RUN = 'Fix validation errors before running.';

const KEPT_DRAFT = 'flows:draft';

/** The wire form to publish; `toWireDef` never authors a watcher, so the published one is kept. */
function publishable(draft: Definition, published: FlowWireDef | undefined): FlowWireDef {
  const wire = toWireDef(draft);
  return published?.watcher !== undefined ? { ...wire, watcher: published.watcher } : wire;
}

export function useFlowPage(client: FlowPageClient) {
  const saves = useSaves();
  const [kept] = useState(() => saves.kept<Definition>(KEPT_DRAFT));
  const [draft, setDraftState] = useState<Definition | null>(kept?.value ?? null);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [history, setHistory] = useState<FlowRunSummary[]>([]);
  const [enabled, setEnabled] = useState<Readonly<Record<string, boolean>>>({});
  const [error, setError] = useState<string | null>(kept?.failure || null);
  // The kept draft's unsaved mark, which a successful list read does not clear.
  const keptFailure = useRef(kept?.failure || null);
  const [busy, setBusy] = useState(false);
  const [tab, setTab] = useState<FlowEditorTab>('canvas');
  const [lastRun, setLastRun] = useState<FlowRunResult | null>(null);

  // What is on screen now, for the answers of earlier requests to compare against.
  const shown = useRef({
    selectedId: null as string | null,
    draftId: kept?.value.id ?? null,
    lastDraftId: kept?.value.id ?? '',
  });
  const live = useRef(true);
  const [historyGate] = useState(createOrderGate);
  useEffect(() => {
    live.current = true;
    return () => {
      live.current = false;
    };
  }, []);

  const select = useCallback((id: string | null) => {
    shown.current.selectedId = id;
    setSelectedId(id);
  }, []);

  const changeDraft = useCallback(
    (def: Definition) => {
      setDraftState(def);
      saves.track(KEPT_DRAFT, def);
    },
    [saves],
  );

  /** Opening another draft, or none, drops the unsaved one. */
  const openDraft = useCallback(
    (def: Definition | null) => {
      saves.discard(KEPT_DRAFT);
      keptFailure.current = null;
      shown.current.draftId = def?.id ?? null;
      if (def && def.id !== shown.current.lastDraftId) {
        shown.current.lastDraftId = def.id;
        setTab('canvas');
      }
      setDraftState(def);
    },
    [saves],
  );

  const flowList = useEngineRead(() => client.listFlows(), [client], {
    onAnswer: () => setError(keptFailure.current),
    onFailure: (err) => setError(failureText(err)),
  });
  const flows: FlowWireDef[] = flowList.data ?? [];
  const loadFlows = flowList.reload;

  const loadHistory = useCallback(
    (id: string) => {
      const ticket = historyGate.begin();
      const stillShown = () => live.current && historyGate.isLatest(ticket) && shown.current.selectedId === id;
      client
        .flowHistory(id)
        .then((list) => {
          if (stillShown()) setHistory(list);
        })
        .catch((err: unknown) => {
          if (!stillShown()) return;
          setHistory([]);
          setError(failureText(err));
        });
    },
    [client, historyGate],
  );

  const draftOpen = draft !== null;
  useEffect(() => {
    if (selectedId !== null && !draftOpen) loadHistory(selectedId);
  }, [selectedId, draftOpen, loadHistory]);

  const chooseFlow = (id: string) => {
    if (id !== selectedId) setHistory([]);
    openDraft(null);
    select(id);
    setLastRun(null);
  };

  const newFlow = () => {
    setError(null);
    select(null);
    setHistory([]);
    setLastRun(null);
    openDraft(newFlowDraft(newFlowID()));
  };

  const selected = flows.find((flow) => flow.id === selectedId);

  const edit = () => {
    if (!selected) return;
    setLastRun(null);
    openDraft(wireToDefinition(selected));
  };

  const draftValid = draft !== null && validate(draft).length === 0;

  const publish = async () => {
    if (!draft || busy || !draftValid) return;
    setBusy(true);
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
    if (!outcome) return;
    setBusy(false);
    if (!outcome.ok) {
      setError(outcome.text);
      return;
    }
    // The user may have chosen another flow meanwhile; that choice stays.
    if (shown.current.draftId === draft.id) {
      select(draft.id);
      openDraft(null);
      setError(null);
    }
    await loadFlows();
  };

  const trialRun = async () => {
    if (!draft || busy) return;
    if (validate(draft).length > 0) {
      setError(FIX_BEFORE_RUN);
      return;
    }
    const id = draft.id;
    const stillShown = () => live.current && shown.current.draftId === id;
    setBusy(true);
    setLastRun(null);
    try {
      const result = await client.runFlow('', undefined, toWireDef(draft));
      if (!stillShown()) return;
      setLastRun(result);
      setError(null);
    } catch (err) {
      if (stillShown()) setError(failureText(err));
    } finally {
      if (live.current) setBusy(false);
    }
  };

  const runNow = async () => {
    if (!selectedId || busy) return;
    const id = selectedId;
    const stillShown = () => live.current && shown.current.selectedId === id;
    setBusy(true);
    setLastRun(null);
    try {
      const result = await client.runFlow(id);
      if (!stillShown()) return;
      setLastRun(result);
      loadHistory(id);
      setError(null);
    } catch (err) {
      if (stillShown()) setError(failureText(err));
    } finally {
      if (live.current) setBusy(false);
    }
  };

  /** Turning a draft's flow on is the one moment the notification permission is asked for. */
  const toggleEnabled = (id: string, isDraft: boolean) => {
    const next = !enabled[id];
    setEnabled((current) => ({ ...current, [id]: next }));
    if (isDraft && next) void requestFlowNotificationPermission();
  };

  return {
    flows,
    draft,
    selected,
    history,
    enabled,
    error,
    busy,
    tab,
    lastRun,
    draftValid,
    setTab,
    changeDraft,
    chooseFlow,
    newFlow,
    edit,
    publish,
    trialRun,
    runNow,
    toggleEnabled,
    closeResult: () => setLastRun(null),
  };
}
