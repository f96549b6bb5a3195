import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { FileSettings } from '../api';
import { FakeBridgeClient } from '../fakeBridge';
import { SettingsStore } from './model/settingsStore';
import { useSettingsPanel } from './panelContext';
import { SettingsView, type SettingsViewProps } from './SettingsView';
import { deferred } from '../testing/deferred';

const SETTINGS: FileSettings = {
  providers: [
    {
      id: 'prov-a',
      name: 'Local',
      providerType: 'openai-compatible',
      baseUrl: 'http://127.0.0.1:11434/v1',
      apiKey: '',
      model: 'm',
    },
    {
      id: 'prov-b',
      name: 'Cloud',
      providerType: 'openai',
      baseUrl: 'https://api.openai.com/v1',
      apiKey: 'sk-secret',
      model: 'gpt-4o-mini',
    },
  ],
  activeProviderId: 'prov-a',
  chat: { autoSkill: true },
  ui: { developerMode: false },
};

async function open(props: Partial<SettingsViewProps> = {}, settings: FileSettings = SETTINGS) {
  const client = new FakeBridgeClient({ settings });
  const onSaved = vi.fn();
  render(<SettingsView client={client} onSaved={onSaved} {...props} />);
  await screen.findByRole('navigation', { name: 'Settings sections' });
  return { client, onSaved };
}

const nav = () => screen.getByRole('navigation', { name: 'Settings sections' });
const status = () => screen.getByText(/^(Unsaved changes|No pending changes|All changes saved|save failed: .*)$/);
const autoSkill = () => screen.getByRole('switch', { name: 'Auto-select skills & agents' });

async function showSection(label: string) {
  await userEvent.click(within(nav()).getByRole('button', { name: new RegExp(`^${label}`) }));
}

describe('settings frame', () => {
  it('shows a skeleton until the document arrives', async () => {
    const client = new FakeBridgeClient({ settings: SETTINGS });
    const pending = deferred<FileSettings>();
    vi.spyOn(client, 'getSettings').mockReturnValue(pending.promise);
    render(<SettingsView client={client} onSaved={() => {}} />);
    expect(screen.getByRole('status')).toHaveTextContent('Loading settings…');
    await act(async () => pending.resolve(SETTINGS));
    expect(within(nav()).getByRole('button', { current: 'page' })).toHaveTextContent('AI Providers');
  });

  it('shows only the notice for a document without providers', async () => {
    render(<SettingsView client={new FakeBridgeClient({ settings: { providers: [] } })} onSaved={() => {}} />);
    expect(await screen.findByText('No LLM provider configured.')).toBeInTheDocument();
    expect(screen.queryByRole('navigation', { name: 'Settings sections' })).toBeNull();
  });

  it('offers Updates only with an updater and skips hidden sections', async () => {
    await open({ isSectionHidden: (s) => s === 'providers' });
    const labels = within(nav())
      .getAllByRole('button')
      .map((b) => b.querySelector('.settings-nav-label')?.textContent);
    expect(labels).not.toContain('Updates');
    expect(labels).not.toContain('AI Providers');
    expect(within(nav()).getByRole('button', { current: 'page' })).toHaveTextContent('SAP Connections');
  });

  it('marks only the edited section, and an undone edit is clean again', async () => {
    await open();
    expect(status()).toHaveTextContent('No pending changes');
    await showSection('Chat');
    await userEvent.click(autoSkill());
    expect(within(nav()).getAllByRole('img', { name: 'unsaved changes' })).toHaveLength(1);
    expect(within(nav()).getByRole('button', { name: /^Chat/ })).toContainElement(
      within(nav()).getByRole('img', { name: 'unsaved changes' }),
    );
    expect(status()).toHaveTextContent('Unsaved changes');
    await userEvent.click(autoSkill());
    expect(within(nav()).queryByRole('img', { name: 'unsaved changes' })).toBeNull();
    expect(status()).toHaveTextContent('No pending changes');
    expect(screen.queryByRole('button', { name: 'Discard' })).toBeNull();
  });

  it('keeps panel state across section switches and discards to the baseline', async () => {
    await open();
    await userEvent.type(screen.getByLabelText('Name'), ' box');
    await showSection('Chat');
    await showSection('AI Providers');
    expect(screen.getByLabelText('Name')).toHaveValue('Local box');
    await userEvent.click(screen.getByRole('button', { name: 'Discard' }));
    expect(screen.getByLabelText('Name')).toHaveValue('Local');
    expect(status()).toHaveTextContent('No pending changes');
  });

  it('sends one write for a double click and adopts the masked answer', async () => {
    const { client, onSaved } = await open();
    const save = vi.spyOn(client, 'saveSettings');
    await userEvent.selectOptions(screen.getByLabelText('Active provider'), 'prov-b');
    await userEvent.clear(screen.getByLabelText(/^API key/));
    await userEvent.type(screen.getByLabelText(/^API key/), 'sk-new');
    await userEvent.dblClick(screen.getByRole('button', { name: 'Save changes' }));
    expect(await screen.findByText('All changes saved')).toBeInTheDocument();
    expect(save).toHaveBeenCalledTimes(1);
    expect(save.mock.calls[0][0].providers[1].apiKey).toBe('sk-new');
    expect(screen.getByLabelText(/^API key/)).toHaveValue('••••');
    expect(screen.getByText('(saved — re-type to replace)')).toBeInTheDocument();
    expect(onSaved).toHaveBeenCalledWith(expect.objectContaining({ activeProviderId: 'prov-b' }));
    expect(screen.getByRole('button', { name: 'Save changes' })).toBeDisabled();
  });

  it('keeps every edit when a save fails', async () => {
    const { client } = await open();
    vi.spyOn(client, 'saveSettings').mockRejectedValue(new Error('engine unreachable'));
    await userEvent.type(screen.getByLabelText('Name'), '2');
    await userEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('save failed: engine unreachable');
    expect(screen.getByLabelText('Name')).toHaveValue('Local2');
    expect(screen.getByRole('button', { name: 'Save changes' })).toBeEnabled();
  });

  it('a changed refresh key reloads the baseline and keeps the unsaved edits on top', async () => {
    const client = new FakeBridgeClient({ settings: SETTINGS });
    const view = render(<SettingsView client={client} onSaved={() => {}} />);
    await userEvent.type(await screen.findByLabelText('Name'), ' box');
    // Written elsewhere meanwhile, e.g. by a connect from the wizard.
    await client.saveSettings({ ...SETTINGS, chat: { autoSkill: false } });
    view.rerender(<SettingsView client={client} onSaved={() => {}} refreshKey={1} />);
    await showSection('Chat');
    await waitFor(() => expect(autoSkill()).not.toBeChecked());
    expect(screen.getByLabelText('Name')).toHaveValue('Local box');
    expect(status()).toHaveTextContent('Unsaved changes');
    expect(within(nav()).getAllByRole('img', { name: 'unsaved changes' })).toHaveLength(1);
  });

  it('lists each coding agent with its availability', async () => {
    const client = new FakeBridgeClient({ settings: SETTINGS });
    vi.spyOn(client, 'getImplementerStatus').mockResolvedValue([
      { name: 'opencode', available: true },
      { name: 'pi', available: false, reason: 'pi not found on PATH' },
    ]);
    render(<SettingsView client={client} onSaved={() => {}} section="coding" />);
    expect(await screen.findByText('opencode: available')).toBeInTheDocument();
    expect(screen.getByText('pi: pi not found on PATH')).toBeInTheDocument();
    await userEvent.selectOptions(screen.getByLabelText('Implementer'), 'pi');
    expect(within(nav()).getByRole('button', { name: /^Coding/ })).toContainElement(
      within(nav()).getByRole('img', { name: 'unsaved changes' }),
    );
  });

  it('shows a failed coding agent read in the Coding panel with Try again, not an empty list', async () => {
    const client = new FakeBridgeClient({ settings: SETTINGS });
    const asked = vi
      .spyOn(client, 'getImplementerStatus')
      .mockRejectedValueOnce(new Error('engine busy'))
      .mockResolvedValue([{ name: 'opencode', available: true }]);
    render(<SettingsView client={client} onSaved={() => {}} section="coding" />);
    const panel = await screen.findByRole('region', { name: 'Coding' });
    const alert = await within(panel).findByRole('alert');
    expect(alert).toHaveTextContent('Coding agents could not be loaded.');
    expect(alert).toHaveTextContent('engine busy');
    await userEvent.click(within(alert).getByRole('button', { name: 'Try again' }));
    expect(await within(panel).findByText('opencode: available')).toBeInTheDocument();
    expect(asked).toHaveBeenCalledTimes(2);
    expect(within(panel).queryByRole('alert')).toBeNull();
  });

  it('stores a typed threshold and drops the field for an empty entry', async () => {
    const { client } = await open({ section: 'chat' });
    const save = vi.spyOn(client, 'saveSettings');
    const field = screen.getByLabelText('Auto-select confidence threshold (60%)');
    await userEvent.clear(field);
    await userEvent.type(field, '0.35');
    expect(screen.getByLabelText('Auto-select confidence threshold (35%)')).toHaveValue(0.35);
    await userEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    await screen.findByText('All changes saved');
    expect(save.mock.calls[0][0].chat).toEqual({ autoSkill: true, autoSkillThreshold: 0.35 });
    await userEvent.clear(field);
    expect(screen.getByLabelText('Auto-select confidence threshold (60%)')).toHaveValue(null);
    await userEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    await screen.findByText('All changes saved');
    expect(save.mock.calls[1][0].chat).toEqual({ autoSkill: true });
  });

  it('draws panels of other areas in their sections, with the panel context', async () => {
    function SAPSection() {
      const { workspace, section } = useSettingsPanel();
      return (
        <p>
          SAP systems of {workspace} while {section} is shown
        </p>
      );
    }
    await open({ panels: { sections: { sap: SAPSection }, developerGroups: () => <p>Tool mode</p> } });
    await showSection('SAP Connections');
    // The workspace comes with the engine's answer, which may follow the section's first draw.
    await waitFor(() =>
      expect(screen.getByText(/^SAP systems of /)).toHaveTextContent(
        'SAP systems of /home/testuser/orvia-demo while sap is shown',
      ),
    );
    await showSection('Developer');
    expect(screen.getByText('Tool mode')).toBeVisible();
    expect(screen.getByRole('heading', { name: 'Developer', level: 2 })).toBeVisible();
  });

  it('keeps edits made while a save runs', async () => {
    const { client } = await open();
    const answer = deferred<FileSettings>();
    const save = vi.spyOn(client, 'saveSettings').mockReturnValue(answer.promise);
    await userEvent.type(screen.getByLabelText('Name'), '2');
    await userEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    expect(screen.getByRole('button', { name: 'Saving…' })).toBeDisabled();
    await showSection('Chat');
    await userEvent.click(autoSkill());
    await act(async () => answer.resolve(save.mock.calls[0][0]));
    expect(autoSkill()).not.toBeChecked();
    expect(status()).toHaveTextContent('Unsaved changes');
    expect(within(nav()).getAllByRole('img', { name: 'unsaved changes' })).toHaveLength(1);
  });
});

// The frame and the view write one document: the frame's rail and auto-skill switches, the view's Save.
describe('settings shared with the frame', () => {
  const collapse = (d: FileSettings): FileSettings => ({ ...d, ui: { ...d.ui, sidebarCollapsed: true } });

  async function openShared() {
    const client = new FakeBridgeClient({ settings: SETTINGS });
    const store = new SettingsStore(client);
    await store.load();
    const stores = client.saveSettings.bind(client);
    const save = vi.spyOn(client, 'saveSettings');
    const view = render(<SettingsView client={client} store={store} onSaved={() => {}} section="chat" />);
    await screen.findByRole('navigation', { name: 'Settings sections' });
    return { store, save, view, stores, client };
  }

  it('keeps a save answered after the view was left, and the next frame write starts from it', async () => {
    const { store, save, view, stores } = await openShared();
    // The engine stores the document and answers only once the view is gone.
    const answer = deferred<void>();
    save.mockImplementationOnce(async (doc) => {
      await answer.promise;
      return stores(doc);
    });
    await userEvent.click(autoSkill());
    await userEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    view.unmount();
    await act(async () => answer.resolve());
    await waitFor(() => expect(store.settings?.chat?.autoSkill).toBe(false));
    store.update(collapse);
    await waitFor(() => expect(save).toHaveBeenCalledTimes(2));
    expect(save.mock.calls[1][0]).toMatchObject({ chat: { autoSkill: false }, ui: { sidebarCollapsed: true } });
  });

  it.each([
    ['the next view', false],
    ['a view opened while it was under way', true],
  ])('a Save that fails after its view was left is told and comes back unsaved in %s', async (_where, early) => {
    const { store, save, view, client } = await openShared();
    const failures: string[] = [];
    store.subscribeFailures((text) => failures.push(text));
    const answer = deferred<void>();
    save.mockImplementationOnce(async () => {
      await answer.promise;
      throw new Error('disk full');
    });
    await userEvent.click(autoSkill());
    await userEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    view.unmount();
    const reopen = () => render(<SettingsView client={client} store={store} onSaved={() => {}} section="chat" />);
    if (early) {
      reopen();
      await screen.findByRole('navigation', { name: 'Settings sections' });
    }
    await act(async () => answer.resolve());
    if (!early) reopen();
    expect(await screen.findByText('Unsaved changes')).toBeInTheDocument();
    expect(autoSkill()).not.toBeChecked();
    expect(failures).toEqual(['Settings not saved: disk full']);
  });

  it('a frame write on its way while the view is clean reads as unsaved until the engine stored it', async () => {
    const { store, save, stores } = await openShared();
    const answer = deferred<void>();
    save.mockImplementationOnce(async (doc) => {
      await answer.promise;
      return stores(doc);
    });
    await act(async () => store.update((d) => ({ ...d, chat: { ...d.chat, autoSkill: false } })));
    expect(autoSkill()).not.toBeChecked();
    expect(status()).toHaveTextContent('Unsaved changes');
    await act(async () => answer.resolve());
    expect(await screen.findByText('No pending changes')).toBeInTheDocument();
    expect(autoSkill()).not.toBeChecked();
  });

  it('a rail collapse made while the view is open survives its next Save', async () => {
    const { store, save } = await openShared();
    await act(async () => store.update(collapse));
    await waitFor(() => expect(save).toHaveBeenCalledTimes(1));
    await userEvent.click(autoSkill());
    expect(status()).toHaveTextContent('Unsaved changes');
    await userEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    expect(await screen.findByText('All changes saved')).toBeInTheDocument();
    expect(save.mock.calls[1][0]).toMatchObject({ chat: { autoSkill: false }, ui: { sidebarCollapsed: true } });
    expect(store.settings).toMatchObject({ chat: { autoSkill: false }, ui: { sidebarCollapsed: true } });
  });
});
