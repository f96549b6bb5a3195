// Sign-in state of the interface. Hosted sign-in is active only when the engine reports it enabled
// and the build carries the four sign-in settings; this build has none, so no service starts and
// the user stays signed out. The capabilities still decide what the login card offers.
import { createContext, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { type CapabilitiesResponse, type Client, type Identity, type ProfileSyncResponse, messageOf } from '../api';
import { DEMO_MODE } from '../flags';
import {
  BUILD_SIGN_IN_SETTINGS,
  startBuildSignInService,
  type SignInService,
  type SignInSettings,
  type SignInUser,
  type StartSignInService,
} from './signInService';

export type AuthState =
  | { status: 'loading' }
  | { status: 'signed-out'; capabilities: CapabilitiesResponse | null; syncError?: string }
  | { status: 'signed-in'; identity: Identity; capabilities: CapabilitiesResponse };

export type AuthContextValue = AuthState & {
  /** The sign-in service has started; only then can anything wait on a sign-in. */
  signInActive: boolean;
  signInWithGoogle(): Promise<void>;
  signInWithEmail(email: string, password: string): Promise<void>;
  signUpWithEmail(email: string, password: string): Promise<void>;
  continueAsGuest(): Promise<void>;
  sendPasswordReset(email: string): Promise<void>;
  signOut(): Promise<void>;
  idToken(): Promise<string | null>;
};

export const SIGN_IN_DISABLED: CapabilitiesResponse = { firebase: { enabled: false } };

export const SYNC_FAILED = 'Signed in, but the bridge could not load your profile. Retry.';

// Without a sign-in service every action returns at once and does nothing.
const NO_SERVICE_ACTIONS = {
  signInActive: false,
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

/** The engine's capabilities, asked once per client; null until they arrive, a failure counts as disabled. */
export function useCapabilities(client: Pick<Client, 'profileCapabilities'>): CapabilitiesResponse | null {
  const [capabilities, setCapabilities] = useState<CapabilitiesResponse | null>(null);
  useEffect(() => {
    let live = true;
    client
      .profileCapabilities()
      .then((answer) => live && setCapabilities(answer))
      .catch(() => live && setCapabilities(SIGN_IN_DISABLED));
    return () => {
      live = false;
    };
  }, [client]);
  return capabilities;
}

export interface AuthProviderProps {
  client: Pick<Client, 'profileCapabilities' | 'profileSync'>;
  children?: ReactNode;
  /** The build's sign-in settings; tests hand in their own. */
  settings?: SignInSettings | null;
  /** Starts the sign-in service; tests hand in a fake. */
  startService?: StartSignInService;
}

export function AuthProvider({
  client,
  children,
  settings = BUILD_SIGN_IN_SETTINGS,
  startService = startBuildSignInService,
}: AuthProviderProps) {
  const capabilities = useCapabilities(client);
  const [service, setService] = useState<SignInService | null>(null);
  const [serviceStarting, setServiceStarting] = useState(false);
  const [user, setUser] = useState<SignInUser | null>(null);
  const [reported, setReported] = useState(false);
  const [reply, setReply] = useState<ProfileSyncResponse | null>(null);
  const [syncError, setSyncError] = useState<string | undefined>(undefined);
  const userRef = useRef<SignInUser | null>(null);

  const wanted = capabilities?.firebase?.enabled === true && settings !== null;
  useEffect(() => {
    if (!wanted || !settings) return;
    let live = true;
    setServiceStarting(true);
    startService(settings)
      .then((started) => {
        if (!live) return;
        setService(started);
        setServiceStarting(false);
      })
      .catch((error: unknown) => {
        // Without a service the interface works signed out, as in a build without sign-in.
        console.warn('sign-in service did not start:', messageOf(error, ''));
        if (live) setServiceStarting(false);
      });
    return () => {
      live = false;
    };
  }, [wanted, settings, startService]);

  useEffect(() => {
    if (!service) return;
    // Each report supersedes the bootstrap of the one before.
    let report = 0;
    const unsubscribe = service.onUserChanged((next) => {
      const mine = ++report;
      userRef.current = next;
      setUser(next);
      setReported(true);
      if (!next) {
        setReply(null);
        return;
      }
      next
        .getIdToken()
        .then((token) => client.profileSync(token))
        .then((answer) => {
          if (mine !== report) return;
          setReply(answer);
          setSyncError(undefined);
        })
        .catch((error: unknown) => {
          if (mine !== report) return;
          setReply(null);
          setSyncError(messageOf(error, SYNC_FAILED));
        });
    });
    return () => {
      report += 1;
      unsubscribe();
    };
  }, [service, client]);

  const value = useMemo<AuthContextValue>(() => {
    const loading = capabilities === null || serviceStarting || (service !== null && !reported);
    if (!service) {
      return loading
        ? { status: 'loading', ...NO_SERVICE_ACTIONS }
        : { status: 'signed-out', capabilities, ...NO_SERVICE_ACTIONS };
    }
    const clearingSyncError =
      <A extends unknown[]>(action: (...args: A) => Promise<void>) =>
      async (...args: A) => {
        setSyncError(undefined);
        await action(...args);
      };
    const actions = {
      signInActive: true,
      signInWithGoogle: clearingSyncError(() => service.signInWithGoogle()),
      signInWithEmail: clearingSyncError((email: string, password: string) => service.signInWithEmail(email, password)),
      signUpWithEmail: clearingSyncError((email: string, password: string) => service.signUpWithEmail(email, password)),
      continueAsGuest: clearingSyncError(() => service.signInAnonymously()),
      sendPasswordReset: (email: string) => service.sendPasswordReset(email),
      signOut: () => service.signOut(),
      idToken: async () => (userRef.current ? userRef.current.getIdToken() : null),
    };
    if (loading || capabilities === null) return { status: 'loading', ...actions };
    if (user && reply) return { status: 'signed-in', identity: reply.identity, capabilities, ...actions };
    return { status: 'signed-out', capabilities, syncError, ...actions };
  }, [capabilities, service, serviceStarting, reported, user, reply, syncError]);

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthContextValue {
  return useContext(AuthContext);
}
