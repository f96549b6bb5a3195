import { useEffect, useId, useRef, useState } from 'react';
import type { AuthContextValue } from '../auth/useAuth';
import { useFocusTrap } from '../overlays';
import { messageOf } from '../api';
import { lazyArea, lazyComponent, LazyPart } from '../ui';
import './account.css';

// The hosted sign-in's form comes only where sign-in is on: a build without its settings never
// draws it, so it is not part of the first screen's script.
const SignInForm = lazyComponent(
  lazyArea(() => import('./SignInForm')),
  (form) => form.SignInForm,
);

export interface LoginScreenProps {
  auth: AuthContextValue;
  /** The user continues without an account (or, in demo mode, at once). */
  onEnter: () => void;
  demoAutoEnter: boolean;
}

/** Covers the whole viewport until the user signs in or continues locally. */
export function LoginScreen({ auth, onEnter, demoAutoEnter }: LoginScreenProps) {
  const [error, setError] = useState('');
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
            <LazyPart name="Sign-in" loading={<span className="spinner" aria-hidden="true" />}>
              <SignInForm
                auth={auth}
                error={error}
                setError={setError}
                syncError={syncError}
                onContinueLocally={continueLocally}
              />
            </LazyPart>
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
