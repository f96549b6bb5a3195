// The whole interface over the demo engine with one chat per count of `?turns=N,M,…` (default
// 500), titled "N turns", the first one active; for the conversation benchmarks and the browser
// tests of long chats. `?chats=N` gives N chats of 20 turns instead, "Chat 1" to "Chat N", each
// last changed ten minutes before the one above it, so that a thousand of them all fall into the
// recency groups that start open: a rail that draws every row.
import '../styles';
import { createRoot } from 'react-dom/client';
import { App } from '../App';
import { AuthProvider } from '../auth/useAuth';
import { FakeBridgeClient } from '../fakeBridge';
import { demoSetupFromQuery } from '../fakeBridge/showcase/demoShowcaseParams';
import { applyTheme } from '../styles/themes';
import { benchTurns } from './turnsFixture';

const params = new URLSearchParams(window.location.search);
const { options } = demoSetupFromQuery(params);
const counts = (params.get('turns') ?? '500').split(',').map(Number);
const many = Number(params.get('chats') ?? 0);
const TEN_MINUTES_MS = 600_000;
const chats =
  many > 0
    ? Array.from({ length: many }, (_, i) => ({
        id: `chat-bench-${i}`,
        title: `Chat ${i + 1}`,
        turns: benchTurns(20),
        updatedAt: new Date(Date.now() - i * TEN_MINUTES_MS).toISOString(),
      }))
    : counts.map((count, i) => ({ id: `chat-bench-${i}`, title: `${count} turns`, turns: benchTurns(count) }));
const client = new FakeBridgeClient({
  ...options,
  chats: {
    activeWorkspaceId: 'ws-bench',
    activeChatId: chats[0].id,
    workspaces: [{ id: 'ws-bench', name: 'Bench', chats }],
  },
});

applyTheme(null);
const root = document.getElementById('root');
if (root)
  createRoot(root).render(
    <AuthProvider client={client}>
      <App client={client} />
    </AuthProvider>,
  );
