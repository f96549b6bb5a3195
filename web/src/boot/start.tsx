// Mounts the interface. Typefaces and the stylesheet come first, so the frame's first paint
// already uses them.
import '../styles';
import { createRoot, type Root } from 'react-dom/client';
import type { Client } from '../api';
import { App } from '../App';
import { chooseDemoUpdates, createEngineClient } from './createClient';
import { ClientTokenBridge } from './ClientTokenBridge';
import { ErrorBoundary, LoadFailedState } from '../ui';
import { StartupErrorFallback } from './StartupErrorFallback';
import { applyTheme, readCachedThemeId } from '../styles/themes';
import { AuthProvider } from '../auth/useAuth';
import type { DemoUpdates } from '../updater';

applyTheme(readCachedThemeId());
// The pre-paint colours were only for the time before the stylesheet; the theme owns them now.
document.documentElement.style.removeProperty('background');
document.documentElement.style.removeProperty('color-scheme');

const removeBootFallback = () => document.getElementById('orvia-boot-fallback')?.remove();

function mount(root: Root, client: Client, demoUpdates: DemoUpdates | null) {
  root.render(
    <ErrorBoundary fallback={(error) => <StartupErrorFallback error={error} />}>
      <AuthProvider client={client}>
        <ClientTokenBridge client={client} />
        <App client={client} demoUpdates={demoUpdates} />
      </AuthProvider>
    </ErrorBoundary>,
  );
  // By the second frame the frame (or the login screen) covers the viewport.
  requestAnimationFrame(() => requestAnimationFrame(removeBootFallback));
}

/** Mounts once the client is there; a demo engine whose code could not be loaded is offered again. */
function start(element: HTMLElement, search: string) {
  const root = createRoot(element);
  const attempt = () =>
    createEngineClient(search)
      .then((client) => mount(root, client, chooseDemoUpdates(search)))
      .catch((failure: unknown) => {
        console.error('the engine client could not be made', failure);
        root.render(<LoadFailedState name="Demo engine" retry={() => void attempt()} />);
        removeBootFallback();
      });
  void attempt();
}

const element = document.getElementById('root');
if (element) start(element, window.location.search);
