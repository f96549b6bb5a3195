// Sign-in state of the interface. Hosted sign-in needs four build-time settings; this build has
// none, so no sign-in service is ever started and the user stays signed out. The provider still
// asks the engine for its capabilities, which decide what the login card offers.
import { createContext, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';
import type { CapabilitiesResponse, Client, Identity } from '../api';
import { DEMO_MODE } from '../boot/pageFlags';

export type AuthState =
  | { status: 'loading' }
  | { status: 'signed-out'; capabilities: CapabilitiesResponse | null; syncError?: string }
  | { status: 'signed-in'; identity: Identity; capabilities: CapabilitiesResponse };

export type AuthContextValue = AuthState & {
  signInWithGoogle(): Promise<void>;
  signInWithEmail(email: string, password: string): Promise<void>;
  signUpWithEmail(email: string, password: string): Promise<void>;
  continueAsGuest(): Promise<void>;
  sendPasswordReset(email: string): Promise<void>;
  signOut(): Promise<void>;
  idToken(): Promise<string | null>;
};

const SIGN_IN_DISABLED: CapabilitiesResponse = { firebase: { enabled: false } };

// Without a sign-in service every action returns at once and does nothing.
const NO_SERVICE_ACTIONS = {
  signInWithGoogle: async () => {},
  signInWithEmail: async () => {},
  signUpWithEmail: async () => {},
  continueAsGuest: async () => {},
  sendPasswordReset: async () => {},
  signOut: async () => {},
  idToken: async () => null,
};

const OUTSIDE_PROVIDER: AuthContextValue = {
  status: 'signed-out',
  capabilities: SIGN_IN_DISABLED,
  ...NO_SERVICE_ACTIONS,
};

const AuthContext = createContext<AuthContextValue>(OUTSIDE_PROVIDER);

/** The frame starts past the login screen in demo mode. */
export const skipLoginScreen = DEMO_MODE;

export function isSignedIn(state: AuthState): boolean {
  return state.status === 'signed-in';
}

export interface AuthProviderProps {
  client: Client;
  children?: ReactNode;
}

export function AuthProvider({ client, children }: AuthProviderProps) {
  const [capabilities, setCapabilities] = useState<CapabilitiesResponse | null>(null);

  useEffect(() => {
    let live = true;
    client.profileCapabilities().then(
      (answer) => live && setCapabilities(answer),
      () => live && setCapabilities(SIGN_IN_DISABLED),
    );
    return () => {
      live = false;
    };
  }, [client]);

  const value = useMemo<AuthContextValue>(
    () =>
      capabilities === null
        ? { status: 'loading', ...NO_SERVICE_ACTIONS }
        : { status: 'signed-out', capabilities, ...NO_SERVICE_ACTIONS },
    [capabilities],
  );
  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthContextValue {
  return useContext(AuthContext);
}
