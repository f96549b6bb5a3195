// What the user attaches to the chat's requests: skills, agents and connectors from the add menu,
// and SAP systems among those that are connected. The ids live in the frame; this reads them
// against what was loaded and hands the composer its pickers.
import { useCallback, useMemo } from 'react';
import type { Agent, FileSettings, Skill } from '../api';
import type { ChatComposerProps } from '../composer';
import {
  attachedSystemIds,
  connectableSystems,
  noConnectedHint,
  offeredSystems,
  resolveSystemLabel,
  storedSystemIdsAfterPick,
} from './model/systems';
import type { ChatViewLoads } from './useChatViewLoads';

export interface ChatPickIds {
  skillIds: readonly string[];
  agentIds: readonly string[];
  systemIds: readonly string[];
  connectorIds: readonly string[];
  setSkillIds(ids: readonly string[]): void;
  setAgentIds(ids: readonly string[]): void;
  setSystemIds(ids: readonly string[]): void;
  setConnectorIds(ids: readonly string[]): void;
}

export type PickerProps = Pick<
  ChatComposerProps,
  | 'addMenu'
  | 'attachedSkills'
  | 'attachedAgents'
  | 'systems'
  | 'selectedSystemIds'
  | 'onSystemIdsChange'
  | 'onAddSystem'
  | 'noConnectedSystemHint'
  | 'onConnectorIdsChange'
>;

export interface ChatPicks {
  /** The stored system ids that are offered now. */
  attachedSystems: string[];
  systemLabelForId(id?: string): string;
  /** The first attached system's label, else empty. */
  firstSystemLabel: string;
  /** The first attached skill, else null. */
  skill: Skill | null;
  /** The agent the chat speaks to, else null. */
  specialistAgent: Agent | null;
  composer: PickerProps;
}

const toggled = (ids: readonly string[], id: string) => (ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id]);

/** `onAddSystem` opens the settings where systems are added. */
export function useChatPicks(
  ids: ChatPickIds,
  loads: Pick<ChatViewLoads, 'skills' | 'agents' | 'connectors' | 'connected'>,
  settings: FileSettings | null,
  onAddSystem: () => void,
): ChatPicks {
  const connectable = useMemo(() => connectableSystems(settings), [settings]);
  const offered = useMemo(() => offeredSystems(connectable, loads.connected), [connectable, loads.connected]);
  const attachedSystems = attachedSystemIds(ids.systemIds, offered);
  const systemLabelForId = useCallback((id?: string) => resolveSystemLabel(offered, id), [offered]);
  const attachedSkills = loads.skills.filter((skill) => ids.skillIds.includes(skill.id));

  return {
    attachedSystems,
    systemLabelForId,
    firstSystemLabel: attachedSystems.length > 0 ? systemLabelForId(attachedSystems[0]) : '',
    skill: attachedSkills[0] ?? null,
    specialistAgent: loads.agents.find((agent) => agent.id === ids.agentIds[0]) ?? null,
    composer: {
      addMenu: {
        skills: loads.skills,
        agents: loads.agents,
        connectors: loads.connectors,
        selectedSkillIds: ids.skillIds,
        selectedAgentIds: ids.agentIds,
        selectedConnectorIds: ids.connectorIds,
        onToggleSkill: (id) => ids.setSkillIds(toggled(ids.skillIds, id)),
        onToggleAgent: (id) => ids.setAgentIds(toggled(ids.agentIds, id)),
        onToggleConnector: (id) => ids.setConnectorIds(toggled(ids.connectorIds, id)),
      },
      attachedSkills,
      attachedAgents: loads.agents.filter((agent) => ids.agentIds.includes(agent.id)),
      systems: offered,
      selectedSystemIds: attachedSystems,
      onSystemIdsChange: (picked) => ids.setSystemIds(storedSystemIdsAfterPick(ids.systemIds, offered, picked)),
      onAddSystem,
      noConnectedSystemHint: noConnectedHint(connectable, offered),
      onConnectorIdsChange: ids.setConnectorIds,
    },
  };
}
