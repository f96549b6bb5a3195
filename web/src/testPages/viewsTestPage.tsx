// The whole interface over the demo engine with a user's data after a week (`?data=week`) or a
// year (`?data=year`): for the benchmark of the views' openings and the browser tests of long lists.
import '../styles';
import { createRoot } from 'react-dom/client';
import { App } from '../App';
import { AuthProvider } from '../auth/useAuth';
import { FakeBridgeClient } from '../fakeBridge';
import { demoSetupFromQuery } from '../fakeBridge/showcase/demoShowcaseParams';
import { dataOf } from '../fakeBridge/showcase/demoYear';
import { applyTheme } from '../styles/themes';

const params = new URLSearchParams(window.location.search);
const { options } = demoSetupFromQuery(params);
const data = dataOf(params.get('data') === 'year' ? 'year' : 'week');
const client = new FakeBridgeClient({ ...options, ...data, kb: { ...options.kb, ...data.kb } });

applyTheme(null);
const root = document.getElementById('root');
if (root)
  createRoot(root).render(
    <AuthProvider client={client}>
      <App client={client} />
    </AuthProvider>,
  );
