import type { Client } from './api';
import { AppShell } from './frame/AppShell';
import { ConnectionProgressProvider } from './sap';

/** The root of the interface: the frame inside the connect-progress overlay's provider. */
export function App({ client }: { client: Client }) {
  return (
    <ConnectionProgressProvider client={client}>
      <AppShell client={client} />
    </ConnectionProgressProvider>
  );
}
