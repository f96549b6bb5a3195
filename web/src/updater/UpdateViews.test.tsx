import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { recordingOperations } from './model/testOperations';
import { INITIAL_UPDATER_STATE } from './model/types';
import type { UpdaterState, UseUpdaterResult } from './model/types';
import { UpdateBanner } from './UpdateBanner';
import { UpdatesCard } from './UpdatesCard';

function updater(state: Partial<UpdaterState>): UseUpdaterResult {
  return {
    ...INITIAL_UPDATER_STATE,
    enabledLoaded: true,
    ...state,
    ...recordingOperations(),
  };
}

describe('the update banner after a failed check', () => {
  it.each([
    ['update check failed: DNS lookup failed for releases.example', 'DNS lookup failed for releases.example'],
    ['Update check failed: HTTP 404', 'HTTP 404'],
    ['update signature verification failed', 'update signature verification failed'],
  ])('names %j once, without repeating the prefix', (error, detail) => {
    render(<UpdateBanner updater={updater({ status: 'error', error, errorCount: 1 })} />);
    expect(screen.getByRole('alert')).toHaveTextContent(`Update check failed ${detail}Retry`);
  });
});

describe('a banner put aside', () => {
  it.each([
    ['available', 'Update 1.2.0 available'],
    ['ready-to-restart', 'Update 1.2.0 ready'],
  ] as const)('in %s stays aside for its version and comes back for the next', async (status, text) => {
    const view = render(<UpdateBanner updater={updater({ status, version: '1.2.0' })} />);
    expect(screen.getByRole('status')).toHaveTextContent(text);
    await userEvent.click(screen.getByRole('button', { name: 'dismiss update notification' }));
    expect(screen.queryByRole('status')).toBeNull();
    view.rerender(<UpdateBanner updater={updater({ status, version: '1.3.0' })} />);
    expect(screen.getByRole('status')).toHaveTextContent(text.replace('1.2.0', '1.3.0'));
  });
});

describe('a build without a release channel', () => {
  const quiet = updater({ status: 'idle', configured: false, errorCount: 0 });

  it('shows no banner', () => {
    const { container } = render(<UpdateBanner updater={quiet} />);
    expect(container).toBeEmptyDOMElement();
  });

  it('says so in the updates card, whose check button is disabled', () => {
    render(<UpdatesCard updater={quiet} />);
    const card = screen.getByRole('group', { name: 'Updates' });
    expect(card).toHaveTextContent('Updates are not configured in this build.');
    expect(screen.getByRole('button', { name: 'Check for updates' })).toBeDisabled();
  });
});

describe('a token typed while the last one is being saved', () => {
  it.each([
    ['nothing', '', ''],
    ['more behind it', '-2', '-2'],
  ])('stays in the field: %s', async (_typed, typedMeanwhile, stays) => {
    let saved!: () => void;
    const shown = updater({ enabled: true });
    shown.setToken = vi.fn(() => new Promise<void>((resolve) => (saved = resolve)));
    render(<UpdatesCard updater={shown} />);
    const field = screen.getByLabelText('GitHub release token (private repo only)');
    await userEvent.type(field, 'ghp_one');
    await userEvent.click(screen.getByRole('button', { name: 'Save' }));
    if (typedMeanwhile) await userEvent.type(field, typedMeanwhile);
    await act(async () => saved());
    expect(shown.setToken).toHaveBeenCalledWith('ghp_one');
    expect(field).toHaveValue(stays);
  });
});
