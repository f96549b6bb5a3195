// Typefaces and the stylesheet come first, so the first paint already uses them.
import './styles';
import { createRoot } from 'react-dom/client';
import { App } from './App';
import { createEngineClient } from './boot/createClient';
import { ClientTokenBridge } from './boot/ClientTokenBridge';
import { ErrorBoundary } from './boot/ErrorBoundary';
import { StartupErrorFallback } from './boot/StartupErrorFallback';
import { applyTheme, readCachedThemeId } from './styles/themes';
import { AuthProvider } from './auth/useAuth';

const client = createEngineClient(window.location.search);

applyTheme(readCachedThemeId());
// The pre-paint colours were only for the time before the stylesheet; the theme owns them now.
document.documentElement.style.removeProperty('background');
document.documentElement.style.removeProperty('color-scheme');

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <ErrorBoundary fallback={(error) => <StartupErrorFallback error={error} />}>
      <AuthProvider client={client}>
        <ClientTokenBridge client={client} />
        <App client={client} />
      </AuthProvider>
    </ErrorBoundary>,
  );
  // By the second frame the frame (or the login screen) covers the viewport.
  requestAnimationFrame(() => requestAnimationFrame(() => document.getElementById('orvia-boot-fallback')?.remove()));
}
