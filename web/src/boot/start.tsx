// Mounts the interface. Typefaces and the stylesheet come first, so the frame's first paint
// already uses them.
import '../styles';
import { createRoot } from 'react-dom/client';
import type { Client } from '../api';
import { App } from '../App';
import { chooseDemoUpdates, createEngineClient } from './createClient';
import { ClientTokenBridge } from './ClientTokenBridge';
import { ErrorBoundary } from '../ui';
import { StartupErrorFallback } from './StartupErrorFallback';
import { applyTheme, readCachedThemeId } from '../styles/themes';
import { AuthProvider } from '../auth/useAuth';
import type { DemoUpdates } from '../updater';

applyTheme(readCachedThemeId());
// The pre-paint colours were only for the time before the stylesheet; the theme owns them now.
document.documentElement.style.removeProperty('background');
document.documentElement.style.removeProperty('color-scheme');

function mount(client: Client, root: HTMLElement, demoUpdates: DemoUpdates | null) {
  createRoot(root).render(
    <ErrorBoundary fallback={(error) => <StartupErrorFallback error={error} />}>
      <AuthProvider client={client}>
        <ClientTokenBridge client={client} />
        <App client={client} demoUpdates={demoUpdates} />
      </AuthProvider>
    </ErrorBoundary>,
  );
  // By the second frame the frame (or the login screen) covers the viewport.
  requestAnimationFrame(() => requestAnimationFrame(() => document.getElementById('orvia-boot-fallback')?.remove()));
}

const root = document.getElementById('root');
if (root) {
  const search = window.location.search;
  void createEngineClient(search).then((client) => mount(client, root, chooseDemoUpdates(search)));
}
