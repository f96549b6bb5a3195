// What the conversation view loads for its chat. Every load keeps the previous value on failure,
// and the view is re-created per chat, so an answer never outlives its view.
import { useMemo } from 'react';
import type { Agent, Client, ConnectorSummary, FileSettings, ModelRegistryEntry, Skill } from '../api';
import { useEngineRead } from '../ui/views';
import { localModelOptions } from './model/modelChoice';
import { connectableKey, connectableSystems, CONNECTED_REFRESH_INTERVAL_MS } from './model/systems';

export type ChatViewLoadsClient = Pick<
  Client,
  'modelsInstalled' | 'getSkills' | 'getAgents' | 'connectorsList' | 'getSystemsStatus' | 'getActiveProject'
>;

export interface ChatViewLoads {
  skills: Skill[];
  agents: Agent[];
  connectors: ConnectorSummary[];
  localOptions: ModelRegistryEntry[];
  /** Null until the first status answer. */
  connected: ReadonlySet<string> | null;
  /** The project the engine links to this chat at creation; empty for none. */
  linkedProjectAtStart: string;
  /** Reads the chat's project again. */
  rereadLink(): unknown;
}

// One empty list for every load not answered yet, so an unanswered load changes nothing between renders.
const NONE: never[] = [];

export function useChatViewLoads(
  client: ChatViewLoadsClient,
  chatId: string,
  settings: FileSettings | null | undefined,
): ChatViewLoads {
  const registry = settings?.models;
  const local = useEngineRead(
    () =>
      client
        .modelsInstalled()
        .then((answer): ModelRegistryEntry[] => (answer.available ? localModelOptions(registry, answer.models) : [])),
    [client, registry],
  );
  const catalogs = useEngineRead(() => Promise.all([client.getSkills(), client.getAgents()]), [client]);
  const connectors = useEngineRead(() => client.connectorsList(), [client]);
  const link = useEngineRead(() => client.getActiveProject(chatId), [client, chatId]);

  const systemsKey = connectableKey(connectableSystems(settings));
  // A poll: a failed one keeps what the last one found.
  // eslint-disable-next-line react-hooks/exhaustive-deps -- systemsKey: another set of systems asks at once
  const status = useEngineRead(() => client.getSystemsStatus(), [client, systemsKey], {
    everyMs: CONNECTED_REFRESH_INTERVAL_MS,
  });
  const connected = useMemo(
    () => (status.data ? new Set(status.data.filter((row) => row.connected).map((row) => row.systemId)) : null),
    [status.data],
  );

  return {
    skills: catalogs.data?.[0].skills ?? NONE,
    agents: catalogs.data?.[1].agents ?? NONE,
    connectors: connectors.data ?? NONE,
    localOptions: local.data ?? NONE,
    connected,
    linkedProjectAtStart: link.data?.projectId ?? '',
    rereadLink: link.reload,
  };
}
