import type { Client } from '../api';
import { useAuth, useCapabilities } from '../auth/useAuth';
import { EmptyState, LoadingState, PageHeader } from '../ui';
import { LearnedProfile, type LearnedProfileClient } from './LearnedProfile';
import './account.css';

export interface ProfileViewProps {
  client: Pick<Client, 'profileCapabilities'> & LearnedProfileClient;
}

export function ProfileView({ client }: ProfileViewProps) {
  const auth = useAuth();
  // Asked here again: the view must not depend on when the provider's answer came.
  const capabilities = useCapabilities(client);

  let body;
  if (capabilities === null || auth.status === 'loading') {
    body = <LoadingState label="Loading profile…" />;
  } else if (capabilities.firebase?.enabled !== true) {
    body = (
      <EmptyState title="Account features are unavailable in this build" icon="auth-sso">
        Signing in needs a build that carries hosted sign-in.
      </EmptyState>
    );
  } else if (auth.status !== 'signed-in') {
    body = (
      <EmptyState
        title="Sign in with Google to use Quarn"
        icon="auth-sso"
        action={{ label: 'Sign in with Google', onClick: () => void auth.signInWithGoogle().catch(() => {}) }}
      />
    );
  } else {
    const { identity } = auth;
    body = (
      <>
        <section className="profile-account" aria-label="Account">
          {identity.photoURL ? (
            <img
              className="profile-avatar"
              src={identity.photoURL}
              alt=""
              width={48}
              height={48}
              referrerPolicy="no-referrer"
            />
          ) : null}
          <div className="profile-account-text">
            <strong>{identity.displayName || identity.email}</strong>
            <span>{identity.email}</span>
            <span className="profile-account-method">Google · signed in</span>
          </div>
          <button type="button" className="btn btn-ghost" onClick={() => void auth.signOut()}>
            Sign out
          </button>
        </section>
        <LearnedProfile identity={identity} client={client} />
      </>
    );
  }

  return (
    <div className="profile-view">
      <PageHeader title="Profile" />
      {body}
    </div>
  );
}
