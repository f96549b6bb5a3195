import { useEffect, useId, useRef, useState, type FormEvent } from 'react';
import type { AuthContextValue } from '../auth/useAuth';
import { useFocusTrap } from '../overlays';
import { signInErrorMessage } from './model/signInErrors';
import { messageOf } from '../api';
import './account.css';

export interface LoginScreenProps {
  auth: AuthContextValue;
  /** The user continues without an account (or, in demo mode, at once). */
  onEnter: () => void;
  demoAutoEnter: boolean;
}

type Mode = 'sign-in' | 'sign-up';

/** Covers the whole viewport until the user signs in or continues locally. */
export function LoginScreen({ auth, onEnter, demoAutoEnter }: LoginScreenProps) {
  const [mode, setMode] = useState<Mode>('sign-in');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);
  const titleId = useId();
  const rootRef = useRef<HTMLDivElement>(null);

  const enteredOnce = useRef(false);
  useEffect(() => {
    if (!demoAutoEnter || enteredOnce.current) return;
    enteredOnce.current = true;
    onEnter();
  }, [demoAutoEnter, onEnter]);

  const loading = auth.status === 'loading';
  // The page underneath is covered: Tab stays on the screen, and nothing closes it but continuing.
  useFocusTrap(rootRef, true);
  // The spinner has nothing to focus; the card's first control takes the focus once it is drawn.
  useEffect(() => {
    if (!loading) rootRef.current?.querySelector<HTMLElement>('button, input')?.focus();
  }, [loading]);

  const enabled = auth.status !== 'loading' && auth.capabilities?.firebase?.enabled === true;
  const syncError = auth.status === 'signed-out' ? auth.syncError : undefined;

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (busyRef.current) return;
    busyRef.current = true;
    setError('');
    setBusy(true);
    try {
      if (mode === 'sign-in') await auth.signInWithEmail(email, password);
      else await auth.signUpWithEmail(email, password);
    } catch (failure) {
      setError(signInErrorMessage(failure));
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  const google = async () => {
    try {
      await auth.signInWithGoogle();
    } catch (failure) {
      setError(signInErrorMessage(failure));
    }
  };

  const continueLocally = async () => {
    setError('');
    try {
      await auth.continueAsGuest();
      onEnter();
    } catch (failure) {
      setError(messageOf(failure, 'Could not continue. Try again.'));
    }
  };

  const shownError = error || syncError || '';

  return (
    <div ref={rootRef} className="login-screen" tabIndex={-1} role="dialog" aria-modal="true" aria-labelledby={titleId}>
      <div className="login-masthead">
        <h1 id={titleId} className="login-title">
          orvia
        </h1>
        <p className="login-subtitle">Autonomous SAP agents, controlled by design.</p>
      </div>
      {loading ? (
        <div className="login-spinner" role="status" aria-label="Loading">
          <span className="spinner" aria-hidden="true" />
        </div>
      ) : (
        <div className="login-card">
          {enabled ? (
            <>
              <button type="button" className="btn btn-secondary login-wide" onClick={() => void google()}>
                Continue with Google
              </button>
              <div className="login-divider">or</div>
              <form className="login-form" onSubmit={(event) => void submit(event)}>
                <label className="login-field">
                  <span>Email</span>
                  <input
                    className="field"
                    type="email"
                    required
                    autoComplete="email"
                    value={email}
                    onChange={(event) => setEmail(event.target.value)}
                  />
                </label>
                <label className="login-field">
                  <span>Password</span>
                  <input
                    className="field"
                    type="password"
                    required
                    autoComplete={mode === 'sign-in' ? 'current-password' : 'new-password'}
                    value={password}
                    onChange={(event) => setPassword(event.target.value)}
                  />
                </label>
                <p className="login-error" role="alert">
                  {shownError}
                </p>
                <button type="submit" className="btn btn-primary login-wide" disabled={busy}>
                  {busy ? 'Please wait…' : mode === 'sign-in' ? 'Sign in' : 'Create account'}
                </button>
                <button
                  type="button"
                  className="link-button"
                  onClick={() => {
                    setMode(mode === 'sign-in' ? 'sign-up' : 'sign-in');
                    setError('');
                  }}
                >
                  {mode === 'sign-in' ? 'Need an account? Sign up' : 'Already have an account? Sign in'}
                </button>
              </form>
              <div className="login-divider">or</div>
              <button type="button" className="link-button" onClick={() => void continueLocally()}>
                Continue without account
              </button>
            </>
          ) : (
            <>
              <span className="login-badge">Local Mode</span>
              <p className="login-text">
                Sign-in is unavailable in this build. You can use orvia locally without an account.
              </p>
              {shownError ? (
                <p className="login-error" role="alert">
                  {shownError}
                </p>
              ) : null}
              <button type="button" className="btn btn-primary login-wide" onClick={() => void continueLocally()}>
                Continue without account
              </button>
            </>
          )}
        </div>
      )}
    </div>
  );
}
