// The whole interface over the demo engine with one chat per count of `?turns=N,M,…` (default
// 500), titled "N turns", the first one active; for the conversation benchmarks and the browser
// tests of long chats.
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
const chats = counts.map((count, i) => ({ id: `chat-bench-${i}`, title: `${count} turns`, turns: benchTurns(count) }));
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
