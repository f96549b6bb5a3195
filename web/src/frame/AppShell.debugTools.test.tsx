import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { App } from '../App';
import { FakeBridgeClient } from '../fakeBridge';
import { loadAllAreas } from './loadAllAreas';

beforeAll(loadAllAreas);

// A release build outside demo mode: only developer mode brings the debug tools.
vi.mock('../flags/pageFlags', async (original) => {
  const actual = await original<typeof import('../flags/pageFlags')>();
  const flags = actual.readPageFlags('', false);
  return { ...actual, PAGE_FLAGS: flags, DEMO_MODE: false, debugConsoleAutoOpen: () => false };
});

async function setDeveloperMode(client: FakeBridgeClient, on: boolean) {
  const settings = await client.getSettings();
  await client.saveSettings({ ...settings, ui: { ...settings.ui, developerMode: on } });
}

async function refresh() {
  await userEvent.click(screen.getByRole('button', { name: /Open diagnostics/ }));
  await userEvent.click(
    within(screen.getByRole('dialog', { name: 'system status' })).getByRole('button', { name: 'Refresh' }),
  );
}

describe('developer mode', () => {
  it('brings the developer view and opens the console only when switched on while the page is open', async () => {
    const client = new FakeBridgeClient();
    await setDeveloperMode(client, false);
    render(<App client={client} />);
    await screen.findByRole('button', { name: 'Skills' });
    expect(screen.queryByRole('button', { name: 'Developer' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Open debug console' })).toBeNull();

    await setDeveloperMode(client, true);
    await refresh();
    expect(await screen.findByRole('region', { name: 'Debug console' })).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Developer' }));
    expect(screen.getByRole('heading', { name: 'Developer' })).toBeInTheDocument();

    await setDeveloperMode(client, false);
    await refresh();
    await waitFor(() => expect(screen.queryByRole('button', { name: /^Developer/ })).toBeNull());
    expect(document.querySelector('.app-shell')).toHaveAttribute('data-view', 'chat');
    expect(screen.queryByRole('region', { name: 'Debug console' })).toBeNull();
  });

  it('leaves the console closed when developer mode is already on at boot', async () => {
    const client = new FakeBridgeClient();
    await setDeveloperMode(client, true);
    render(<App client={client} />);
    expect(await screen.findByRole('button', { name: 'Open debug console' })).toBeInTheDocument();
    expect(screen.queryByRole('region', { name: 'Debug console' })).toBeNull();
  });
});
