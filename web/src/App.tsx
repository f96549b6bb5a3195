import type { Client } from './api';
import { AppShell } from './frame/AppShell';
import { ConnectionProgressProvider } from './sap';
import type { DemoUpdates } from './updater';

/**
 * The root of the interface: the frame inside the connect-progress overlay's provider. The page
 * hands in the updater's demo transport when its address asks for one.
 */
export function App({ client, demoUpdates = null }: { client: Client; demoUpdates?: DemoUpdates | null }) {
  return (
    <ConnectionProgressProvider client={client}>
      <AppShell client={client} demoUpdates={demoUpdates} />
    </ConnectionProgressProvider>
  );
}
