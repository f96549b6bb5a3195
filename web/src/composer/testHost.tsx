// A stateful host around the composer for component tests: it keeps the text and the
// attachments the way the conversation view does, and records what the composer reports.
import { useRef, useState } from 'react';
import { vi } from 'vitest';
import type { Agent, ConnectorSummary, SAPSystem, Skill } from '../api';
import { ChatComposer, type ChatComposerProps } from './ChatComposer';

export const SKILLS: Skill[] = [
  {
    id: 's-review',
    domain: 'Development',
    title: 'ABAP Code Review',
    icon: '🔍',
    description: 'Review code',
    persona: '',
    systemPrompt: '',
    starters: [],
  },
  {
    id: 's-clean',
    domain: 'Architecture',
    title: 'Clean Core Readiness',
    icon: '☁️',
    description: 'Assess packages',
    persona: '',
    systemPrompt: '',
    starters: [],
  },
];
export const AGENTS: Agent[] = [
  {
    id: 'a-ops',
    category: 'Operations',
    title: 'Operations Responder',
    icon: '🚨',
    description: 'Incidents',
    persona: 'On call',
    instructions: '',
    skills: [],
    starters: [],
  },
];
export const CONNECTORS: ConnectorSummary[] = [
  { id: 'conn-jira', name: 'Client Jira', kind: 'native', type: 'jira', enabled: true, ready: true },
  { id: 'conn-off', name: 'Offline MCP', kind: 'mcp', enabled: true, ready: false, reason: 'token missing' },
];
export const SYSTEMS: SAPSystem[] = [
  { id: 'sys-a', name: 'DEV', client: '100' },
  { id: 'sys-b', name: 'QA', client: '200', authMethod: 'spnego' },
];

const toggle = (ids: string[], id: string) => (ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id]);

export function renderHost(overrides: Partial<ChatComposerProps> = {}) {
  const calls = {
    send: vi.fn(),
    stop: vi.fn(),
    pickFiles: vi.fn(),
    systems: vi.fn(),
    model: vi.fn(),
  };
  function Host() {
    const textareaRef = useRef<HTMLTextAreaElement>(null);
    const fileInputRef = useRef<HTMLInputElement>(null);
    const [value, setValue] = useState('');
    const [skillIds, setSkillIds] = useState<string[]>([]);
    const [agentIds, setAgentIds] = useState<string[]>([]);
    const [connectorIds, setConnectorIds] = useState<string[]>([]);
    const [systemIds, setSystemIds] = useState<string[]>([]);
    return (
      <ChatComposer
        value={value}
        onValueChange={setValue}
        textareaRef={textareaRef}
        placeholder="Ask anything"
        busy={false}
        onSend={calls.send}
        onStop={calls.stop}
        sendDisabledReason=""
        attachments={[]}
        onRemoveAttachment={() => {}}
        onPickFiles={calls.pickFiles}
        fileInputRef={fileInputRef}
        addMenu={{
          skills: SKILLS,
          agents: AGENTS,
          connectors: CONNECTORS,
          selectedSkillIds: skillIds,
          selectedAgentIds: agentIds,
          selectedConnectorIds: connectorIds,
          onToggleSkill: (id) => setSkillIds((ids) => toggle(ids, id)),
          onToggleAgent: (id) => setAgentIds((ids) => toggle(ids, id)),
          onToggleConnector: (id) => setConnectorIds((ids) => toggle(ids, id)),
        }}
        onClearMentionToken={(start, caret) => setValue((v) => v.slice(0, start) + v.slice(caret))}
        attachedSkills={SKILLS.filter((s) => skillIds.includes(s.id))}
        attachedAgents={AGENTS.filter((a) => agentIds.includes(a.id))}
        systems={SYSTEMS}
        selectedSystemIds={systemIds}
        onSystemIdsChange={(ids) => {
          calls.systems(ids);
          setSystemIds(ids);
        }}
        onAddSystem={() => {}}
        onConnectorIdsChange={setConnectorIds}
        planMode={false}
        onPlanModeChange={() => {}}
        webSearch={false}
        onWebSearchChange={() => {}}
        webSearchAvailable
        autoSkillEnabled
        onToggleAutoSkill={() => {}}
        model={{ value: '', groups: [], triggerModel: 'Default', onChange: calls.model }}
        contextTokens={0}
        contextWindow={0}
        contextModelId=""
        contextCalibrated={false}
        {...overrides}
      />
    );
  }
  return { calls, Host };
}
