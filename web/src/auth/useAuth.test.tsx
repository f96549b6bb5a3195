import { render, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { CapabilitiesResponse, ProfileSyncResponse } from '../api';
import { AuthProvider, SYNC_FAILED, useAuth, type AuthContextValue } from './useAuth';
import type { SignInService, SignInSettings, SignInUser } from './signInService';

const SETTINGS: SignInSettings = { apiKey: 'k', authDomain: 'd', projectId: 'p', appId: 'a' };
const ENABLED: CapabilitiesResponse = { firebase: { enabled: true } };
const IDENTITY = { uid: 'u1', email: 'ada@example.com', displayName: 'Ada', photoURL: '' };

function fakeService() {
  let listener: ((user: SignInUser | null) => void) | undefined;
  const service: SignInService = {
    onUserChanged: (next) => {
      listener = next;
      return () => (listener = undefined);
    },
    signInWithGoogle: vi.fn(async () => {}),
    signInWithEmail: vi.fn(async () => {}),
    signUpWithEmail: vi.fn(async () => {}),
    signInAnonymously: vi.fn(async () => {}),
    sendPasswordReset: vi.fn(async () => {}),
    signOut: vi.fn(async () => {}),
  };
  return { service, report: (user: SignInUser | null) => listener?.(user) };
}

function mount(
  capabilities: () => Promise<CapabilitiesResponse>,
  options: {
    settings?: SignInSettings | null;
    service?: SignInService;
    sync?: (token: string) => Promise<ProfileSyncResponse>;
  } = {},
) {
  const seen: { current: AuthContextValue | null } = { current: null };
  function Probe() {
    seen.current = useAuth();
    return null;
  }
  const startService = vi.fn(async () => options.service ?? fakeService().service);
  const client = {
    profileCapabilities: capabilities,
    profileSync: options.sync ?? (async () => ({ identity: IDENTITY })),
  };
  render(
    <AuthProvider client={client} settings={options.settings ?? null} startService={startService}>
      <Probe />
    </AuthProvider>,
  );
  return { seen, startService, client };
}

const user = (token = 'tok'): SignInUser => ({ getIdToken: async () => token });

describe('AuthProvider', () => {
  it.each([
    [
      'enabled capabilities without the build settings',
      () => Promise.resolve(ENABLED),
      { firebase: { enabled: true } },
    ],
    ['a failed capabilities request', () => Promise.reject(new Error('down')), { firebase: { enabled: false } }],
  ])('stays signed out without a service on %s', async (_case, capabilities, expected) => {
    const { seen, startService } = mount(capabilities);
    await waitFor(() => expect(seen.current?.status).toBe('signed-out'));
    expect(seen.current).toMatchObject({ capabilities: expected, signInActive: false });
    expect(await seen.current?.idToken()).toBeNull();
    await seen.current?.continueAsGuest();
    expect(startService).not.toHaveBeenCalled();
  });

  it('is loading until the started service reports, then signs in with the bootstrap reply', async () => {
    const { service, report } = fakeService();
    const sync = vi.fn(async () => ({ identity: IDENTITY }));
    const { seen, startService } = mount(() => Promise.resolve(ENABLED), { settings: SETTINGS, service, sync });
    await waitFor(() => expect(startService).toHaveBeenCalledWith(SETTINGS));
    await waitFor(() => expect(seen.current?.signInActive).toBe(true));
    expect(seen.current?.status).toBe('loading');

    report(user('tok-1'));
    await waitFor(() => expect(seen.current?.status).toBe('signed-in'));
    expect(sync).toHaveBeenCalledWith('tok-1');
    expect(seen.current).toMatchObject({ identity: IDENTITY });
    expect(await seen.current?.idToken()).toBe('tok-1');

    report(null);
    await waitFor(() => expect(seen.current?.status).toBe('signed-out'));
    expect(await seen.current?.idToken()).toBeNull();
  });

  it.each([
    ['its message', new Error('profile: 502'), 'profile: 502'],
    ['the fallback text', new Error(''), SYNC_FAILED],
  ])('keeps a user whose bootstrap failed signed out with %s, cleared by the next attempt', async (_c, error, text) => {
    const { service, report } = fakeService();
    const { seen } = mount(() => Promise.resolve(ENABLED), {
      settings: SETTINGS,
      service,
      sync: async () => {
        throw error;
      },
    });
    await waitFor(() => expect(seen.current?.signInActive).toBe(true));
    report(user());
    await waitFor(() => expect(seen.current).toMatchObject({ status: 'signed-out', syncError: text }));
    await seen.current?.signInWithEmail('ada@example.com', 'pw');
    await waitFor(() => expect(seen.current).not.toHaveProperty('syncError', text));
    expect(service.signInWithEmail).toHaveBeenCalledWith('ada@example.com', 'pw');
  });
});
