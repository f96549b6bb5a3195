// What the conversation view loads for its chat. Every load keeps the previous value on failure,
// and the view is re-created per chat, so an answer never outlives its view.
import { useEffect, useState } from 'react';
import type { Agent, Client, ConnectorSummary, FileSettings, ModelRegistryEntry, Skill } from '../api';
import { unlessSame } from '../ui';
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
}

// One empty list for every load not answered yet, so an unanswered load changes nothing between renders.
const NONE: never[] = [];

export function useChatViewLoads(
  client: ChatViewLoadsClient,
  chatId: string,
  settings: FileSettings | null | undefined,
): ChatViewLoads {
  const [connected, setConnected] = useState<ReadonlySet<string> | null>(null);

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
  useEffect(() => {
    let live = true;
    const poll = () =>
      client.getSystemsStatus().then(
        (rows) => {
          if (live)
            setConnected(
              unlessSame<ReadonlySet<string> | null>(
                new Set(rows.filter((row) => row.connected).map((row) => row.systemId)),
              ),
            );
        },
        () => {},
      );
    void poll();
    const timer = window.setInterval(poll, CONNECTED_REFRESH_INTERVAL_MS);
    return () => {
      live = false;
      window.clearInterval(timer);
    };
  }, [client, systemsKey]);

  return {
    skills: catalogs.data?.[0].skills ?? NONE,
    agents: catalogs.data?.[1].agents ?? NONE,
    connectors: connectors.data ?? NONE,
    localOptions: local.data ?? NONE,
    connected,
    linkedProjectAtStart: link.data?.projectId ?? '',
  };
}
