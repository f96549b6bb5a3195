import { useEffect } from 'react';
import { HttpBridgeClient, type Client } from '../api';
import { useAuth } from '../auth/useAuth';

/** Hands the sign-in's ID token to the HTTP client; the demo engine takes none. */
export function ClientTokenBridge({ client }: { client: Client }) {
  const auth = useAuth();
  useEffect(() => {
    if (!(client instanceof HttpBridgeClient)) return;
    client.setTokenProvider(async () => {
      try {
        return await auth.idToken();
      } catch {
        return null;
      }
    });
  }, [client, auth]);
  return null;
}
