// The hosted sign-in's part of the login screen: Google, e-mail and password, and the way to go on
// without an account. Loaded only where sign-in is on.
import { useRef, useState, type FormEvent } from 'react';
import type { AuthContextValue } from '../auth/useAuth';
import { signInErrorMessage } from './model/signInErrors';

type Mode = 'sign-in' | 'sign-up';

export interface SignInFormProps {
  auth: AuthContextValue;
  /** The screen's error line, which going on without an account writes too. */
  error: string;
  setError(error: string): void;
  /** What the last sync of the account reported, shown while there is no other error. */
  syncError: string | undefined;
  onContinueLocally(): Promise<void>;
}

export function SignInForm({ auth, error, setError, syncError, onContinueLocally }: SignInFormProps) {
  const [mode, setMode] = useState<Mode>('sign-in');
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [busy, setBusy] = useState(false);
  const busyRef = useRef(false);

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

  const shownError = error || syncError || '';

  return (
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
      <button type="button" className="link-button" onClick={() => void onContinueLocally()}>
        Continue without account
      </button>
    </>
  );
}
