// The knowledge-base view's state: the twin of a package scope, its entities, the chosen object
// with its where-used list and the open document. Each is a read that follows what the user asked
// for: the twin the default scope's or the last sync's (a sync overtakes the load), the where-used
// list the chosen object's, the document the one opened; asking again drops what is on its way.
import { useCallback, useState } from 'react';
import type { Client, KBEntity, KBState, KBSyncRequest } from '../api';
import { useEngineRead } from '../ui/views';
import { explainKBError } from './model/explainKBError';
import { browseScope, planSync } from './model/syncPlan';

export type KnowledgeClient = Pick<Client, 'kbState' | 'kbSync' | 'kbQuery' | 'kbDoc'>;

export const DEFAULT_SCOPE = '$ZDEMO';

/** The where-used list of the chosen object; null while it loads or after it failed. */
export interface ChosenObject {
  entity: KBEntity;
  dependents: KBEntity[] | null;
  /** Why the where-used list could not be read; choosing the object again asks anew. */
  failure: string | null;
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

/** The twin shown: its state, its entities (none until ready) and the scope it was synced for. */
interface Twin {
  state: KBState;
  entities: KBEntity[];
  synced: string | null;
}

export function useKnowledgeBase(
  client: KnowledgeClient,
  { configured, selectedIds, openSettings }: KnowledgeBaseOptions,
) {
  const [scope, setScope] = useState(DEFAULT_SCOPE);
  // The sync asked for last; null reads the default scope's twin.
  const [syncAsked, setSyncAsked] = useState<KBSyncRequest | null>(null);
  const [choice, setChoice] = useState<{ entity: KBEntity; scope: string } | null>(null);
  const [docAsked, setDocAsked] = useState<{ name: string; scope: string } | null>(null);

  const entitiesOf = useCallback(
    async (state: KBState, forScope: string): Promise<KBEntity[]> =>
      state.ready ? ((await client.kbQuery({ scope: forScope, kind: 'entity' })).entities ?? []) : [],
    [client],
  );
  const twinRead = useEngineRead(async (): Promise<Twin> => {
    const state = syncAsked ? await client.kbSync(syncAsked) : await client.kbState(DEFAULT_SCOPE);
    const forScope = syncAsked?.scope ?? DEFAULT_SCOPE;
    return { state, entities: await entitiesOf(state, forScope), synced: syncAsked?.scope ?? null };
  }, [client, syncAsked, entitiesOf]);
  const twin = twinRead.data;
  const busy = syncAsked !== null && twinRead.loading;
  // The twin shown stays through a later sync's failure, and so does the scope it was synced for.
  const lastSynced = twin?.synced ?? null;

  const sync = useCallback(() => {
    const plan = planSync({ scope, busy, configured, selectedIds });
    if (plan.kind === 'none') return;
    if (plan.kind === 'settings') {
      openSettings();
      return;
    }
    setChoice(null);
    setDocAsked(null);
    setSyncAsked(plan.request);
  }, [scope, busy, configured, selectedIds, openSettings]);

  const queryScope = browseScope(lastSynced, scope);

  // eslint-disable-next-line react-hooks/exhaustive-deps -- nothing to read before an object is chosen
  const whereUsed = useEngineRead(
    choice ? () => client.kbQuery({ scope: choice.scope, kind: 'whereUsed', entityId: choice.entity.id }) : null,
    [client, choice],
  );
  const chosen: ChosenObject | null = choice && {
    entity: choice.entity,
    dependents: whereUsed.loading || whereUsed.failed ? null : (whereUsed.data?.entities ?? []),
    failure: whereUsed.failed && !whereUsed.loading ? explainKBError(whereUsed.error) : null,
  };

  // eslint-disable-next-line react-hooks/exhaustive-deps -- nothing to read before a document is opened
  const docRead = useEngineRead(docAsked ? () => client.kbDoc(docAsked.scope, docAsked.name) : null, [
    client,
    docAsked,
  ]);
  const doc: OpenDoc | null = docAsked && {
    name: docAsked.name,
    body: docRead.loading
      ? null
      : docRead.failed
        ? { text: explainKBError(docRead.error), failed: true }
        : docRead.data
          ? { text: docRead.data.content, failed: false }
          : null,
  };

  return {
    scope,
    setScope,
    twin: twin?.state ?? null,
    entities: twin?.entities ?? [],
    chosen,
    choose: (entity: KBEntity) => setChoice({ entity, scope: queryScope }),
    doc,
    openDoc: (name: string) => setDocAsked({ name, scope: queryScope }),
    busy,
    error: twinRead.failed && !twinRead.loading ? explainKBError(twinRead.error) : '',
    /** Asks again what failed: the load, or the last sync. */
    retry: twinRead.reload,
    sync,
  };
}
