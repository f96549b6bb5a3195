// What the conversation view loads for its chat. Every load keeps the previous value on failure,
// and the view is re-created per chat, so an answer never outlives its view.
import { useEffect, useState } from 'react';
import type { Agent, Client, ConnectorSummary, FileSettings, ModelRegistryEntry, Skill } from '../api';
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

/** Runs `load` while the component lives; its answer is dropped once it is gone. */
function useLoad<T>(load: () => Promise<T>, apply: (value: T) => void, deps: readonly unknown[]) {
  useEffect(() => {
    let live = true;
    load().then(
      (value) => {
        if (live) apply(value);
      },
      () => {},
    );
    return () => {
      live = false;
    };
    // The caller names what the load depends on.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, deps);
}

export function useChatViewLoads(
  client: ChatViewLoadsClient,
  chatId: string,
  settings: FileSettings | null | undefined,
): ChatViewLoads {
  const [skills, setSkills] = useState<Skill[]>([]);
  const [agents, setAgents] = useState<Agent[]>([]);
  const [connectors, setConnectors] = useState<ConnectorSummary[]>([]);
  const [localOptions, setLocalOptions] = useState<ModelRegistryEntry[]>([]);
  const [connected, setConnected] = useState<ReadonlySet<string> | null>(null);
  const [linkedProjectAtStart, setLinkedProject] = useState('');

  const registry = settings?.models;
  useLoad(
    () => client.modelsInstalled(),
    (answer) => setLocalOptions(answer.available ? localModelOptions(registry, answer.models) : []),
    [client, registry],
  );
  useLoad(
    () => Promise.all([client.getSkills(), client.getAgents()]),
    ([s, a]) => {
      setSkills(s.skills);
      setAgents(a.agents);
    },
    [client],
  );
  useLoad(() => client.connectorsList(), setConnectors, [client]);
  useLoad(
    () => client.getActiveProject(chatId),
    (link) => setLinkedProject(link.projectId ?? ''),
    [client, chatId],
  );

  const systemsKey = connectableKey(connectableSystems(settings));
  useEffect(() => {
    let live = true;
    const poll = () =>
      client.getSystemsStatus().then(
        (rows) => {
          if (live) setConnected(new Set(rows.filter((row) => row.connected).map((row) => row.systemId)));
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

  return { skills, agents, connectors, localOptions, connected, linkedProjectAtStart };
}
