// The whole interface over the demo engine, its active chat holding `?turns=N` turns (default
// 500), for the conversation benchmark.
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
const turns = benchTurns(Number(params.get('turns') ?? 500));
const client = new FakeBridgeClient({
  ...options,
  chats: {
    activeWorkspaceId: 'ws-bench',
    activeChatId: 'chat-bench',
    workspaces: [{ id: 'ws-bench', name: 'Bench', chats: [{ id: 'chat-bench', title: 'Long chat', turns }] }],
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
