// What the sign-in provider and the adapters behind the seam share: the service and its settings.
/** A signed-in user of the service. */
export interface SignInUser {
  /** The ID token; the service refreshes it when near expiry. */
  getIdToken(): Promise<string>;
}

export interface SignInService {
  /** Reports the current user at once and on every change; returns the unsubscribe. */
  onUserChanged(listener: (user: SignInUser | null) => void): () => void;
  signInWithGoogle(): Promise<void>;
  signInWithEmail(email: string, password: string): Promise<void>;
  signUpWithEmail(email: string, password: string): Promise<void>;
  signInAnonymously(): Promise<void>;
  sendPasswordReset(email: string): Promise<void>;
  signOut(): Promise<void>;
}

export interface SignInSettings {
  apiKey: string;
  authDomain: string;
  projectId: string;
  appId: string;
}

export type StartSignInService = (settings: SignInSettings) => Promise<SignInService>;
