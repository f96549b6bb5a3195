// The chat composer hosted the way the conversation view hosts it, over the demo engine's
// catalogs, connectors and SAP systems, for browser tests and the typing benchmark.
// `?prefill=N` starts with N characters of text; `&mention` ends that text with " @".
import '../styles';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { tovConnectableSAPSystems, type Agent, type ConnectorSummary, type SAPSystem, type Skill } from '../api';
import { autoGrow, ChatComposer } from '../composer';
import { createDemoClient } from '../fakeBridge/showcase/demoShowcaseParams';
import { applyTheme } from '../styles/themes';

const params = new URLSearchParams(window.location.search);
const client = createDemoClient(params);

function initialText(): string {
  const size = Number(params.get('prefill') ?? 0);
  if (!(size > 0)) return '';
  const line = 'The pricing job reads condition records from A005 and writes the header.\n';
  const body = line.repeat(Math.ceil(size / line.length)).slice(0, size);
  return params.has('mention') ? `${body} @` : body;
}

const toggled = (ids: string[], id: string) => (ids.includes(id) ? ids.filter((x) => x !== id) : [...ids, id]);

function ComposerHost() {
  const textareaRef = useRef<HTMLTextAreaElement>(null);
  const fileInputRef = useRef<HTMLInputElement>(null);
  const [value, setValue] = useState(initialText);
  const [sent, setSent] = useState<string[]>([]);
  const [skills, setSkills] = useState<Skill[]>([]);
  const [agents, setAgents] = useState<Agent[]>([]);
  const [connectors, setConnectors] = useState<ConnectorSummary[]>([]);
  const [systems, setSystems] = useState<SAPSystem[]>([]);
  const [skillIds, setSkillIds] = useState<string[]>([]);
  const [agentIds, setAgentIds] = useState<string[]>([]);
  const [connectorIds, setConnectorIds] = useState<string[]>([]);
  const [systemIds, setSystemIds] = useState<string[]>([]);
  const [files, setFiles] = useState<string[]>([]);
  const [planMode, setPlanMode] = useState(false);
  const [webSearch, setWebSearch] = useState(false);
  const [autoSkill, setAutoSkill] = useState(true);
  const [model, setModel] = useState('');

  useEffect(() => {
    void Promise.all([client.getSkills(), client.getAgents()]).then(([s, a]) => {
      setSkills(s.skills);
      setAgents(a.agents);
    });
    void client.connectorsList().then(setConnectors);
    void client.getSettings().then((settings) => setSystems(tovConnectableSAPSystems(settings.sap)));
  }, []);

  useLayoutEffect(() => autoGrow(textareaRef.current), [value]);

  const clearMentionToken = (start: number, caret: number) => {
    setValue((text) => text.slice(0, start) + text.slice(caret));
    requestAnimationFrame(() => textareaRef.current?.setSelectionRange(start, start));
  };

  return (
    <main
      style={{
        display: 'flex',
        flexDirection: 'column',
        gap: 12,
        minHeight: '100vh',
        padding: 24,
        maxWidth: 760,
        margin: '0 auto',
      }}
    >
      <ul aria-label="Sent messages">
        {sent.map((text, i) => (
          <li key={i}>{text}</li>
        ))}
      </ul>
      <ul aria-label="Picked files">
        {files.map((name, i) => (
          <li key={i}>{name}</li>
        ))}
      </ul>
      <div style={{ marginTop: 'auto' }}>
        <ChatComposer
          value={value}
          onValueChange={setValue}
          textareaRef={textareaRef}
          placeholder="Ask anything about this SAP system…"
          busy={false}
          onSend={() => {
            if (!value.trim()) return;
            setSent((list) => [...list, value]);
            setValue('');
          }}
          onStop={() => {}}
          sendDisabledReason={value.trim() ? '' : 'Type a message first'}
          attachments={files.map((name) => ({ name }))}
          onRemoveAttachment={(index) => setFiles((list) => list.filter((_, i) => i !== index))}
          onPickFiles={(picked) => setFiles((list) => [...list, ...Array.from(picked ?? [], (f) => f.name)])}
          fileInputRef={fileInputRef}
          addMenu={{
            skills,
            agents,
            connectors,
            selectedSkillIds: skillIds,
            selectedAgentIds: agentIds,
            selectedConnectorIds: connectorIds,
            onToggleSkill: (id) => setSkillIds((ids) => toggled(ids, id)),
            onToggleAgent: (id) => setAgentIds((ids) => toggled(ids, id)),
            onToggleConnector: (id) => setConnectorIds((ids) => toggled(ids, id)),
          }}
          onClearMentionToken={clearMentionToken}
          attachedSkills={skills.filter((s) => skillIds.includes(s.id))}
          attachedAgents={agents.filter((a) => agentIds.includes(a.id))}
          systems={systems}
          selectedSystemIds={systemIds}
          onSystemIdsChange={setSystemIds}
          onAddSystem={() => {}}
          onConnectorIdsChange={setConnectorIds}
          planMode={planMode}
          onPlanModeChange={setPlanMode}
          webSearch={webSearch}
          onWebSearchChange={setWebSearch}
          webSearchAvailable={false}
          autoSkillEnabled={autoSkill}
          onToggleAutoSkill={setAutoSkill}
          model={{
            value: model,
            groups: [
              { label: 'Default', options: [{ value: '', label: 'Default (mistral-nemo:12b)' }] },
              { label: 'Openai-compatible', options: [{ value: 'codestral:22b', label: 'codestral:22b' }] },
            ],
            triggerModel: model || 'Default',
            triggerProvider: 'Openai-compatible',
            onChange: setModel,
          }}
          contextTokens={3200}
          contextWindow={4000}
          contextModelId="mistral-nemo:12b"
          contextCalibrated={false}
        />
      </div>
    </main>
  );
}

applyTheme(params.get('theme'));
const root = document.getElementById('root');
if (root) createRoot(root).render(<ComposerHost />);
