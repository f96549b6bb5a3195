// The knowledge-base view's state: the twin of a package scope, its entities, the chosen object
// with its where-used list and the open document. Where-used and document answers for an
// earlier choice, and loads a sync has overtaken, are dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Client, KBEntity, KBState } from '../api';
import { explainKBError } from './model/explainKBError';
import { browseScope, planSync } from './model/syncPlan';

export type KnowledgeClient = Pick<Client, 'kbState' | 'kbSync' | 'kbQuery' | 'kbDoc'>;

export const DEFAULT_SCOPE = '$ZDEMO';

/** The where-used list of the chosen object; null while it loads. */
export interface ChosenObject {
  entity: KBEntity;
  dependents: KBEntity[] | null;
}

/** The open document: its text, or the failure shown in its place; null while it loads. */
export interface OpenDoc {
  name: string;
  body: { text: string; failed: boolean } | null;
}

export interface KnowledgeBaseOptions {
  configured: boolean;
  selectedIds: readonly string[];
  openSettings: () => void;
}

export function useKnowledgeBase(
  client: KnowledgeClient,
  { configured, selectedIds, openSettings }: KnowledgeBaseOptions,
) {
  const [scope, setScope] = useState(DEFAULT_SCOPE);
  const [lastSynced, setLastSynced] = useState<string | null>(null);
  const [twin, setTwin] = useState<KBState | null>(null);
  const [entities, setEntities] = useState<KBEntity[]>([]);
  const [chosen, setChosen] = useState<ChosenObject | null>(null);
  const [doc, setDoc] = useState<OpenDoc | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState('');
  // Each mark is bumped when what it guards is replaced; an answer carrying an older mark is stale.
  const twinMark = useRef(0);
  const choiceMark = useRef(0);
  const docMark = useRef(0);
  const busyRef = useRef(false);

  const loadEntities = useCallback(
    async (state: KBState, forScope: string): Promise<KBEntity[]> =>
      state.ready ? ((await client.kbQuery({ scope: forScope, kind: 'entity' })).entities ?? []) : [],
    [client],
  );

  useEffect(() => {
    const mark = ++twinMark.current;
    const current = () => mark === twinMark.current;
    (async () => {
      try {
        const state = await client.kbState(DEFAULT_SCOPE);
        if (!current()) return;
        setTwin(state);
        const found = await loadEntities(state, DEFAULT_SCOPE);
        if (current()) setEntities(found);
      } catch (err) {
        if (current()) setError(explainKBError(err));
      }
    })();
    return () => {
      twinMark.current += 1;
      choiceMark.current += 1;
      docMark.current += 1;
    };
  }, [client, loadEntities]);

  const sync = useCallback(async () => {
    const plan = planSync({ scope, busy: busyRef.current, configured, selectedIds });
    if (plan.kind === 'none') return;
    if (plan.kind === 'settings') {
      openSettings();
      return;
    }
    const mark = ++twinMark.current;
    choiceMark.current += 1;
    docMark.current += 1;
    const current = () => mark === twinMark.current;
    busyRef.current = true;
    setBusy(true);
    setError('');
    setChosen(null);
    setDoc(null);
    try {
      const state = await client.kbSync(plan.request);
      if (!current()) return;
      setTwin(state);
      setLastSynced(plan.request.scope);
      const found = await loadEntities(state, plan.request.scope);
      if (current()) setEntities(found);
    } catch (err) {
      if (current()) setError(explainKBError(err));
    } finally {
      busyRef.current = false;
      if (current()) setBusy(false);
    }
  }, [client, scope, configured, selectedIds, openSettings, loadEntities]);

  const queryScope = browseScope(lastSynced, scope);

  const choose = useCallback(
    (entity: KBEntity) => {
      const mark = ++choiceMark.current;
      setChosen({ entity, dependents: null });
      client
        .kbQuery({ scope: queryScope, kind: 'whereUsed', entityId: entity.id })
        .then((answer) => mark === choiceMark.current && setChosen({ entity, dependents: answer.entities ?? [] }))
        .catch(() => mark === choiceMark.current && setChosen({ entity, dependents: [] }));
    },
    [client, queryScope],
  );

  const openDoc = useCallback(
    (name: string) => {
      const mark = ++docMark.current;
      setDoc({ name, body: null });
      client
        .kbDoc(queryScope, name)
        .then((answer) => mark === docMark.current && setDoc({ name, body: { text: answer.content, failed: false } }))
        .catch(
          (err: unknown) =>
            mark === docMark.current && setDoc({ name, body: { text: explainKBError(err), failed: true } }),
        );
    },
    [client, queryScope],
  );

  return { scope, setScope, twin, entities, chosen, choose, doc, openDoc, busy, error, sync };
}
