// One chat over the demo engine, rendered turn by turn the way the conversation view renders it,
// for the browser tests of the turn view. `?fixture` starts with a finished reply full of cards;
// `&invite=1` turns the demo's answer into an invitation. `?turns=N` starts with N turns for the
// benchmark, which streams into the last one through `window.__orviaTurnsTick`.
import '../styles';
import { useCallback, useEffect, useLayoutEffect, useMemo, useState } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import type { ChatTree } from '../api';
import { ChatDrafts, useChatStreams, type SetChatTree } from '../chat';
import { useChatSend } from '../chat/views';
import { createDemoClient } from '../fakeBridge/showcase/demoShowcaseParams';
import { applyTheme } from '../styles/themes';
import { TurnView } from '../turns';
import { benchTurns, fixtureTurns } from './turnsFixture';

const params = new URLSearchParams(window.location.search);
const client = createDemoClient(params);
const CHAT_ID = 'chat-turns';
const benchCount = Number(params.get('turns') ?? 0);

declare global {
  interface Window {
    /** Appends text to the last turn and renders it at once; set with `?turns=N` only. */
    __orviaTurnsTick?: (text: string) => void;
    /** Milliseconds from the first render's start to its laid-out commit; `?turns=N` only. */
    __orviaTurnsFirstRender?: number;
  }
}

function startTurns() {
  if (benchCount > 0) return benchTurns(benchCount);
  return params.has('fixture') ? fixtureTurns() : [];
}

const initialTree: ChatTree = {
  activeWorkspaceId: 'ws-turns',
  activeChatId: CHAT_ID,
  workspaces: [
    {
      id: 'ws-turns',
      name: 'Turns',
      chats: [{ id: CHAT_ID, title: 'Turns', turns: startTurns() }],
    },
  ],
};

const noop = () => {};
const systemLabelForId = (id: string) => id;

function TurnsHost() {
  const [tree, setTreeState] = useState<ChatTree | null>(initialTree);
  const [skillIds, setSkillIds] = useState<readonly string[]>([]);
  const [agentIds, setAgentIds] = useState<readonly string[]>([]);
  const setTree = useCallback<SetChatTree>((update) => setTreeState(update), []);
  const streams = useChatStreams(client, setTree, CHAT_ID);
  const [drafts] = useState(() => new ChatDrafts());
  const turns = useMemo(() => tree?.workspaces[0].chats[0].turns ?? [], [tree]);
  const chat = useChatSend({
    client,
    chatId: CHAT_ID,
    drafts,
    turns,
    streams,
    skillIds: [...skillIds],
    agentIds: [...agentIds],
    connectorIds: [],
    offeredSystemIds: [],
    setActiveAgents: setAgentIds,
    setActiveSkills: setSkillIds,
    providerConfigured: true,
    autoSkillEnabled: false,
    signInRequired: false,
    buildMode: false,
    planModeAvailable: true,
    openSettings: noop,
    openProfile: noop,
  });
  const busy = streams.busy(CHAT_ID);

  useLayoutEffect(() => {
    if (benchCount === 0) return;
    void document.body.offsetHeight;
    window.__orviaTurnsFirstRender = performance.now() - renderStarted;
  }, []);

  const { setTurnsFor } = streams;
  useEffect(() => {
    if (benchCount === 0) return;
    const setTurns = setTurnsFor(CHAT_ID);
    window.__orviaTurnsTick = (text) =>
      flushSync(() =>
        setTurns((list) =>
          list.map((turn, i) => (i === list.length - 1 ? { ...turn, content: turn.content + text } : turn)),
        ),
      );
  }, [setTurnsFor]);
  const { regenerate: regenerateReply } = chat;
  const regenerate = useCallback(() => void regenerateReply(), [regenerateReply]);

  return (
    <main style={{ display: 'flex', flexDirection: 'column', gap: 16, padding: 24, maxWidth: 860, margin: '0 auto' }}>
      <p className="sr-only" role="status">
        {chat.announcement}
      </p>
      <ul aria-label="Chat transcript" style={{ display: 'flex', flexDirection: 'column', gap: 16, padding: 0 }}>
        {/* eslint-disable-next-line orvia-engine/drawn-rows -- the fixture transcript of a test page */}
        {turns.map((turn, index) => (
          <TurnView
            key={turn.id}
            turn={turn}
            isLast={index === turns.length - 1}
            newest={index >= turns.length - 3}
            busy={busy}
            onRegenerate={regenerate}
            systemLabelForId={systemLabelForId}
            onApprovePlan={chat.approvePlan}
            onCancelPlan={chat.cancelPlan}
            onAcceptInvite={chat.acceptInvite}
            onDismissInvite={chat.dismissInvite}
            onResolveBudgetPause={chat.resolveBudgetPause}
          />
        ))}
      </ul>
      <form
        style={{ display: 'flex', gap: 8, alignItems: 'center' }}
        onSubmit={(event) => {
          event.preventDefault();
          void chat.send();
        }}
      >
        <textarea
          className="field"
          aria-label="Message the assistant"
          value={chat.draft}
          onChange={(event) => chat.setDraft(event.target.value)}
        />
        <label>
          <input type="checkbox" checked={chat.planMode} onChange={(event) => chat.setPlanMode(event.target.checked)} />{' '}
          Plan mode
        </label>
        {busy ? (
          <button type="button" className="btn" onClick={() => streams.stop(CHAT_ID)}>
            Stop
          </button>
        ) : (
          <button
            type="submit"
            className="btn btn-primary"
            disabled={chat.sendDisabledReason !== ''}
            title={chat.sendDisabledReason}
          >
            Send
          </button>
        )}
      </form>
    </main>
  );
}

applyTheme(params.get('theme'));
const renderStarted = performance.now();
createRoot(document.getElementById('root')!).render(<TurnsHost />);
