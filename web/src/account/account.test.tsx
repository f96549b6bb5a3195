import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { UserMindProfileResponse } from '../api';
import type { AuthContextValue } from '../auth/useAuth';
import { OverlayProvider } from '../overlays';
import { SavesProvider, ToastProvider } from '../ui';
import { LearnedProfile, type LearnedProfileClient } from './LearnedProfile';
import { LoginScreen } from './LoginScreen';

function auth(changes: Partial<AuthContextValue> = {}): AuthContextValue {
  return {
    status: 'signed-out',
    capabilities: { firebase: { enabled: true } },
    signInActive: true,
    signInWithGoogle: vi.fn(async () => {}),
    signInWithEmail: vi.fn(async () => {}),
    signUpWithEmail: vi.fn(async () => {}),
    continueAsGuest: vi.fn(async () => {}),
    sendPasswordReset: vi.fn(async () => {}),
    signOut: vi.fn(async () => {}),
    idToken: async () => null,
    ...changes,
  } as AuthContextValue;
}

const failing = (code: string) => vi.fn(async () => Promise.reject(Object.assign(new Error('raw'), { code })));

describe('LoginScreen', () => {
  it.each([
    ['sign-in', 'Sign in', failing('auth/wrong-password'), 'Wrong email or password.'],
    ['sign-up', 'Create account', failing('auth/weak-password'), 'Password is too weak. Use at least 6 characters.'],
  ])('maps a failed %s to its message', async (mode, submitLabel, action, message) => {
    const value = auth(mode === 'sign-in' ? { signInWithEmail: action } : { signUpWithEmail: action });
    render(<LoginScreen auth={value} onEnter={() => {}} demoAutoEnter={false} />);
    // The hosted sign-in's form comes with code of its own.
    await screen.findByRole('button', { name: 'Continue with Google' });
    if (mode === 'sign-up') await userEvent.click(screen.getByRole('button', { name: 'Need an account? Sign up' }));
    expect(screen.getByLabelText('Password')).toHaveAttribute(
      'autocomplete',
      mode === 'sign-in' ? 'current-password' : 'new-password',
    );
    await userEvent.type(screen.getByLabelText('Email'), 'ada@example.com');
    await userEvent.type(screen.getByLabelText('Password'), 'pw');
    await userEvent.click(screen.getByRole('button', { name: submitLabel }));
    expect(action).toHaveBeenCalledWith('ada@example.com', 'pw');
    expect(await screen.findByRole('alert')).toHaveTextContent(message);
  });

  it('shows a closed Google pop-up as cancelled, and offers no password reset', async () => {
    render(
      <LoginScreen
        auth={auth({ signInWithGoogle: failing('auth/popup-closed-by-user') })}
        onEnter={() => {}}
        demoAutoEnter={false}
      />,
    );
    await userEvent.click(await screen.findByRole('button', { name: 'Continue with Google' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Sign-in was cancelled.');
    expect(screen.queryByRole('button', { name: /reset|forgot/i })).toBeNull();
  });

  it('continues locally in Local Mode, and a failure to continue is shown', async () => {
    const onEnter = vi.fn();
    const disabled = auth({ capabilities: { firebase: { enabled: false } }, signInActive: false });
    const { unmount } = render(<LoginScreen auth={disabled} onEnter={onEnter} demoAutoEnter={false} />);
    expect(screen.getByText('Local Mode')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Continue without account' }));
    expect(onEnter).toHaveBeenCalledTimes(1);
    unmount();

    const refused = auth({
      capabilities: { firebase: { enabled: false } },
      continueAsGuest: vi.fn(async () => Promise.reject(new Error(''))),
    });
    render(<LoginScreen auth={refused} onEnter={onEnter} demoAutoEnter={false} />);
    await userEvent.click(screen.getByRole('button', { name: 'Continue without account' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not continue. Try again.');
    expect(onEnter).toHaveBeenCalledTimes(1);
  });

  it('shows the spinner while loading', () => {
    render(
      <LoginScreen
        auth={auth({ status: 'loading' } as Partial<AuthContextValue>)}
        onEnter={() => {}}
        demoAutoEnter={false}
      />,
    );
    expect(screen.getByRole('status', { name: 'Loading' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Continue without account' })).toBeNull();
  });
});

const field = (value: string, confidence = 0.8) => ({ value, confidence, source: 'inferred' as const });
const PROFILE: UserMindProfileResponse = {
  uid: 'u1',
  updatedAt: '2026-08-17T10:00:00.000Z',
  role: field('Developer', 0.9),
  domain: [field('Fiori UX', 0.66)],
  preferences: [],
  habits: [],
  currentFocus: field('', 0),
  uncertain: ['domain:FI'],
  changelog: Array.from({ length: 25 }, (_, i) => ({ summary: `learned ${i + 1}`, at: '' })),
  paused: true,
};

function stubClient(changes: Partial<LearnedProfileClient> = {}): LearnedProfileClient {
  return {
    usermindProfile: vi.fn(async () => PROFILE),
    usermindFieldPut: vi.fn(async () => {}),
    usermindFieldDelete: vi.fn(async () => {}),
    usermindConfirm: vi.fn(async () => {}),
    usermindPause: vi.fn(async () => {}),
    usermindClearAll: vi.fn(async () => {}),
    usermindExport: vi.fn(async () => PROFILE),
    ...changes,
  };
}

const renderPanel = (client: LearnedProfileClient | null, identity: { uid: string } | null = { uid: 'u1' }) =>
  render(
    <OverlayProvider>
      <LearnedProfile identity={identity} client={client} />
    </OverlayProvider>,
  );

describe('LearnedProfile', () => {
  it.each([
    ['no identity', null, null, 'Sign in to view your learned profile.'],
    [
      'a failed load',
      stubClient({ usermindProfile: async () => Promise.reject(new Error('usermindProfile: 401')) }),
      { uid: 'u1' },
      'Could not load: usermindProfile: 401',
    ],
    [
      'an empty profile',
      stubClient({ usermindProfile: async () => ({ ...PROFILE, role: field(''), domain: [] }) }),
      { uid: 'u1' },
      'orvia is getting to know you. Profile will start appearing after ~10 chat turns.',
    ],
  ])('with %s reads its state', async (_case, client, identity, text) => {
    renderPanel(client, identity);
    expect(await screen.findByText(text)).toBeInTheDocument();
  });

  it('shows the rows and sends the actions with the field keys, reloading after each', async () => {
    const client = stubClient();
    renderPanel(client);
    expect(await screen.findByText(/^Last updated: .* \(paused\)$/)).toBeInTheDocument();
    expect(screen.getByText('66% confidence')).toBeInTheDocument();
    expect(screen.getAllByRole('listitem')).toHaveLength(10);

    await userEvent.click(screen.getAllByRole('button', { name: 'Stop rendering' })[1]);
    expect(client.usermindFieldDelete).toHaveBeenCalledWith('domain:fiori_ux');
    await userEvent.click(screen.getByRole('button', { name: 'Yes' }));
    expect(client.usermindConfirm).toHaveBeenCalledWith('domain:FI');
    await userEvent.click(screen.getByRole('button', { name: 'Resume learning' }));
    expect(client.usermindPause).toHaveBeenCalledWith(false);
    await userEvent.click(screen.getByRole('button', { name: 'Clear all' }));
    expect(screen.getByText('Clear all learned profile data? This cannot be undone.')).toBeInTheDocument();
    await userEvent.click(screen.getAllByRole('button', { name: 'Clear all' }).at(-1)!);
    expect(client.usermindClearAll).toHaveBeenCalledWith('yes');
    await waitFor(() => expect(client.usermindProfile).toHaveBeenCalledTimes(5));
  });

  it.each<[string, keyof LearnedProfileClient, (user: ReturnType<typeof userEvent.setup>) => Promise<void>, string]>([
    [
      'a removed field',
      'usermindFieldDelete',
      (user) => user.click(screen.getAllByRole('button', { name: 'Stop rendering' })[1]),
      'Field not removed: boom',
    ],
    [
      'a confirmed entry',
      'usermindConfirm',
      (user) => user.click(screen.getByRole('button', { name: 'Yes' })),
      'Entry not confirmed: boom',
    ],
    [
      'resumed learning',
      'usermindPause',
      (user) => user.click(screen.getByRole('button', { name: 'Resume learning' })),
      'Learning not resumed: boom',
    ],
    [
      'a cleared profile',
      'usermindClearAll',
      async (user) => {
        await user.click(screen.getByRole('button', { name: 'Clear all' }));
        await user.click(screen.getAllByRole('button', { name: 'Clear all' }).at(-1)!);
      },
      'Learned profile not cleared: boom',
    ],
  ])('says so when %s is refused, and reads nothing again', async (_what, operation, press, toast) => {
    const client = stubClient({ [operation]: vi.fn(async () => Promise.reject(new Error('boom'))) });
    const user = userEvent.setup();
    render(
      <ToastProvider>
        <SavesProvider explain={(error) => (error as Error).message}>
          <OverlayProvider>
            <LearnedProfile identity={{ uid: 'u1' }} client={client} />
          </OverlayProvider>
        </SavesProvider>
      </ToastProvider>,
    );
    await screen.findByText(/^Last updated: /);
    await press(user);
    const notifications = screen.getByRole('region', { name: 'Notifications' });
    expect(await within(notifications).findByText(toast)).toBeInTheDocument();
    expect(client.usermindProfile).toHaveBeenCalledTimes(1);
  });

  it('saves an edit as a correction, and keeps the dialog open when the save fails', async () => {
    const put = vi.fn().mockRejectedValueOnce(new Error('usermindFieldPut: 500')).mockResolvedValue(undefined);
    const client = stubClient({ usermindFieldPut: put });
    renderPanel(client);
    await userEvent.click((await screen.findAllByRole('button', { name: 'Edit' }))[0]);
    const dialog = screen.getByRole('dialog', { name: 'Edit field: role' });
    expect(dialog).toHaveTextContent("orvia's evidence: inferred at 90% confidence");
    await userEvent.clear(screen.getByLabelText('Value'));
    expect(screen.getByRole('button', { name: 'Save' })).toBeDisabled();
    await userEvent.type(screen.getByLabelText('Value'), 'Architect');
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByText('usermindFieldPut: 500')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(put).toHaveBeenLastCalledWith({
      field: 'role',
      value: 'Architect',
      confidence: 0.9,
      source: 'user_corrected',
    });
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  it('exports the returned profile as learned-profile.json', async () => {
    const created: Blob[] = [];
    vi.spyOn(URL, 'createObjectURL').mockImplementation((blob) => {
      created.push(blob as Blob);
      return 'blob:x';
    });
    vi.spyOn(URL, 'revokeObjectURL').mockImplementation(() => {});
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      expect(this.download).toBe('learned-profile.json');
    });
    renderPanel(stubClient());
    await userEvent.click(await screen.findByRole('button', { name: 'Export' }));
    await waitFor(() => expect(click).toHaveBeenCalled());
    expect(created[0].type).toBe('application/json');
    expect(JSON.parse(await created[0].text())).toEqual(PROFILE);
  });
});
