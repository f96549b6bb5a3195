import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type {
  ConnectDiscoveredRequest,
  ConnectResult,
  FileSettings,
  ResolveSystemURLResult,
  SystemSummary,
  SystemsResponse,
} from '../../api';
import { TRANSPORT_ERROR_MESSAGE, TransportError } from '../../api';
import { SettingsStore, type SettingsStoreClient } from '../../settings';
import { ToastProvider } from '../../ui';
import { ConnectionProgressProvider } from '../progress/ConnectionProgressProvider';
import { SAPSystemLogin } from './SAPSystemLogin';
import type { WizardClient } from './useLoginWizard';
import { deferred } from '../../testing/deferred';

const DEV: SystemSummary = {
  sid: 'DEV',
  description: 'Development',
  client: '100',
  endpoint: 'sap-dev.example.com:00',
  url: 'https://sap-dev.example.com:44300',
  authHint: 'password',
};
const JAVA: SystemSummary = {
  sid: '',
  aliases: ['Java box'],
  endpoint: 'java.example.com:01',
  url: 'https://java.example.com:44301',
  router: '/H/gw.example.com/S/3299',
  authHint: 'clientcert',
};

const validated = (url: string): ResolveSystemURLResult => ({
  ok: true,
  resolvedUrl: url,
  validated: true,
  resolution: 'well-known',
  version: '7.58',
  routerUsed: '',
});

type StubClient = WizardClient & SettingsStoreClient;

function stubClient(over: Partial<Record<keyof StubClient, unknown>> = {}) {
  const client = {
    getSystems: vi.fn(async (): Promise<SystemsResponse> => ({ systems: [DEV, JAVA] })),
    resolveSystemURL: vi.fn(async (req: { url?: string }) => validated(req.url ?? 'https://derived.example.com:44300')),
    connectDiscoveredSystem: vi.fn(async (): Promise<ConnectResult> => ({ ok: true, systemId: 'sys-engine-row' })),
    connectSystem: vi.fn(async (): Promise<ConnectResult> => ({ ok: true })),
    getSettings: vi.fn(async (): Promise<FileSettings> => ({
      providers: [],
      sap: { systems: [{ id: 'other' }], activeId: 'other' },
    })),
    saveSettings: vi.fn(async (settings: FileSettings) => settings),
    ...over,
  };
  return client as unknown as StubClient;
}

function renderWizard(client: StubClient, { providers = false } = {}) {
  const onClose = vi.fn();
  const onConnected = vi.fn();
  const settings = new SettingsStore(client);
  const ui = (open: boolean) => {
    const wizard = (
      <SAPSystemLogin open={open} onClose={onClose} client={client} settings={settings} onConnected={onConnected} />
    );
    return providers ? (
      <ConnectionProgressProvider client={{ subscribe: () => () => {} }}>
        <ToastProvider>{wizard}</ToastProvider>
      </ConnectionProgressProvider>
    ) : (
      wizard
    );
  };
  const view = render(ui(true));
  return { onClose, onConnected, reopen: (open: boolean) => view.rerender(ui(open)) };
}

const button = (name: string) => screen.getByRole('button', { name });
const field = (name: string) => screen.getByLabelText(name, { exact: false }) as HTMLInputElement;
const row = (name: string) => screen.getByRole('row', { name: new RegExp(`^${name}`) });
const type = (name: string, value: string) => fireEvent.change(field(name), { target: { value } });

describe('SAPSystemLogin', () => {
  it('connects a Java entry by alias with the adopted address and without its router or a second resolve', async () => {
    const client = stubClient({
      resolveSystemURL: vi.fn(async () => validated('https://java-canonical.example.com:44301')),
    });
    const { onConnected } = renderWizard(client);
    fireEvent.doubleClick(await screen.findByRole('row', { name: /^Java box/ }));
    expect(client.resolveSystemURL).toHaveBeenCalledWith(
      expect.objectContaining({ url: JAVA.url, host: 'java.example.com', sysnr: '01', router: JAVA.router }),
    );
    await waitFor(() => expect(field('ADT URL').value).toBe('https://java-canonical.example.com:44301'));
    expect(screen.getByRole('status')).toHaveTextContent(
      '✔ Endpoint validated via ADT well-known (backend 7.58): https://java-canonical.example.com:44301',
    );
    expect(field('System ID').placeholder).toBe('optional — not stored by SAP GUI for Java');
    fireEvent.click(button('Next >'));
    await screen.findByText('— credentials for the ADT session', { exact: false });
    expect(client.resolveSystemURL).toHaveBeenCalledTimes(1);
    expect(field('Authentication Method').value).toBe('clientcert');
    type('Certificate PIN', '9876');
    fireEvent.click(button('Finish'));
    await waitFor(() => expect(onConnected).toHaveBeenCalledWith('sys-engine-row'));
    const req = vi.mocked(client.connectDiscoveredSystem).mock.calls[0][0] as ConnectDiscoveredRequest;
    expect(req).toEqual({
      alias: 'Java box',
      runId: expect.any(String),
      language: 'EN',
      url: 'https://java-canonical.example.com:44301',
      urlResolution: 'well-known',
      urlVersion: '7.58',
      authMethod: 'clientcert',
      clientCertPIN: '9876',
    });
  });

  it('saves a manual row as active, then connects it, with the success toast', async () => {
    const client = stubClient();
    const { onConnected } = renderWizard(client, { providers: true });
    fireEvent.click(await screen.findByRole('button', { name: 'new system connection' }));
    expect(button('Next >')).toBeDisabled();
    type('System ID', 's4h');
    type('Application Server', 's4h.example.com');
    type('Instance Number', '0a2');
    expect(field('ADT URL').value).toBe('https://s4h.example.com:44302');
    type('SAProuter String', '/H/gw/S/3299');
    fireEvent.click(button('Next >'));
    await screen.findByLabelText('User');
    // A derived address is left to the engine.
    expect(client.resolveSystemURL).toHaveBeenCalledWith(expect.not.objectContaining({ url: expect.anything() }));
    expect(button('Finish')).toBeDisabled();
    type('User', ' dev ');
    type('Password', 'secret');
    fireEvent.click(button('Finish'));
    await waitFor(() => expect(onConnected).toHaveBeenCalledWith('sys-s4h-https://derived.example.com:44300'));
    const saved = vi.mocked(client.saveSettings).mock.calls[0][0] as FileSettings;
    expect(saved.sap?.activeId).toBe('sys-s4h-https://derived.example.com:44300');
    expect(saved.sap?.systems.map((s) => s.id)).toEqual(['other', 'sys-s4h-https://derived.example.com:44300']);
    // The probe proved the endpoint direct, so the typed router is not stored.
    expect(saved.sap?.systems[1]).toMatchObject({
      name: 'S4H',
      user: 'dev',
      password: 'secret',
      urlResolution: 'well-known',
    });
    expect(saved.sap?.systems[1]).not.toHaveProperty('router');
    expect(client.connectSystem).toHaveBeenCalledWith({ runId: expect.any(String) });
    expect(await screen.findByText('Connected to S4H.')).toBeInTheDocument();
  });

  it('keeps step 3 and the credentials after a refused connect, so Back, a fixed address and Finish connect', async () => {
    const client = stubClient({
      connectDiscoveredSystem: vi
        .fn()
        .mockResolvedValueOnce({ ok: false, error: 'no ADT endpoint for group entry' })
        .mockResolvedValue({ ok: true, systemId: 'sys-engine-row' }),
    });
    const { onConnected } = renderWizard(client, { providers: true });
    fireEvent.doubleClick(await screen.findByRole('row', { name: /^DEV/ }));
    await waitFor(() => expect(button('Next >')).toBeEnabled());
    fireEvent.click(button('Next >'));
    type('User', 'dev');
    type('Password', 'secret');
    fireEvent.click(button('Finish'));
    // The overlay opens as the connect starts and shows the refusal once it is answered.
    const overlay = await screen.findByRole('dialog', { name: 'Connecting to DEV' });
    await waitFor(() => expect(overlay).toHaveTextContent('no ADT endpoint for group entry'));
    fireEvent.click(button('Close'));
    expect(screen.getByRole('alert')).toHaveTextContent('no ADT endpoint for group entry');
    expect(field('User').value).toBe('dev');
    expect(field('Password').value).toBe('secret');
    expect(onConnected).not.toHaveBeenCalled();

    fireEvent.click(button('< Back'));
    type('ADT URL', 'https://sap-dev.example.com:44312');
    fireEvent.click(button('Next >'));
    await waitFor(() => expect(button('Finish')).toBeEnabled());
    fireEvent.click(button('Finish'));
    await waitFor(() => expect(onConnected).toHaveBeenCalledWith('sys-engine-row'));
    const retry = vi.mocked(client.connectDiscoveredSystem).mock.calls[1][0] as ConnectDiscoveredRequest;
    expect(retry).toMatchObject({
      sid: 'DEV',
      user: 'dev',
      password: 'secret',
      url: 'https://sap-dev.example.com:44312',
    });
  });

  it('shows the engine-unreachable text when the manual row cannot be saved', async () => {
    const client = stubClient({ saveSettings: vi.fn(() => Promise.reject(new TransportError())) });
    const { onConnected } = renderWizard(client);
    fireEvent.click(await screen.findByRole('button', { name: 'new system connection' }));
    type('System ID', 'S4H');
    type('Application Server', 'https://s4h.example.com');
    fireEvent.click(button('Next >'));
    fireEvent.change(await screen.findByLabelText('Authentication Method'), { target: { value: 'spnego' } });
    fireEvent.click(button('Finish'));
    expect(await screen.findByRole('alert')).toHaveTextContent(TRANSPORT_ERROR_MESSAGE);
    expect(client.connectSystem).not.toHaveBeenCalled();
    expect(onConnected).not.toHaveBeenCalled();
  });

  it('sends only the chosen method’s secret', async () => {
    const client = stubClient();
    renderWizard(client);
    fireEvent.doubleClick(await screen.findByRole('row', { name: /^DEV/ }));
    await waitFor(() => expect(button('Next >')).toBeEnabled());
    fireEvent.click(button('Next >'));
    type('User', 'dev');
    type('Password', 'secret');
    fireEvent.change(field('Authentication Method'), { target: { value: 'spnego' } });
    expect(screen.getByText(/Single Sign-On uses your Windows\/Kerberos identity/)).toBeInTheDocument();
    fireEvent.click(button('Finish'));
    await waitFor(() => expect(client.connectDiscoveredSystem).toHaveBeenCalled());
    const req = vi.mocked(client.connectDiscoveredSystem).mock.calls[0][0] as ConnectDiscoveredRequest;
    expect(req).toMatchObject({ sid: 'DEV', user: 'dev', authMethod: 'spnego' });
    expect(req).not.toHaveProperty('password');
    expect(req).not.toHaveProperty('url');
  });

  it('drops answers of an earlier opening and starts every opening blank', async () => {
    const firstRead = deferred<SystemsResponse>();
    const lateResolve = deferred<ResolveSystemURLResult>();
    const client = stubClient({
      getSystems: vi
        .fn()
        .mockReturnValueOnce(firstRead.promise)
        .mockResolvedValue({ systems: [JAVA] }),
      resolveSystemURL: vi.fn().mockReturnValueOnce(lateResolve.promise).mockResolvedValue(validated(DEV.url!)),
    });
    const { reopen } = renderWizard(client);
    reopen(false);
    reopen(true);
    expect(await screen.findByRole('row', { name: /^Java box/ })).toBeInTheDocument();
    await act(async () => firstRead.resolve({ systems: [DEV] }));
    expect(screen.queryByRole('row', { name: /^DEV/ })).toBeNull();

    fireEvent.doubleClick(row('Java box'));
    type('ADT URL', 'https://typed.example.com');
    reopen(false);
    reopen(true);
    await act(async () => lateResolve.resolve(validated('https://stale.example.com')));
    expect(await screen.findByRole('row', { name: /^Java box/ })).toHaveAttribute('aria-selected', 'false');
    fireEvent.doubleClick(row('Java box'));
    expect(field('ADT URL').value).toBe(JAVA.url);
  });

  it("keeps the newest pick's resolution when an earlier pick's answer arrives after it", async () => {
    const devResolve = deferred<ResolveSystemURLResult>();
    const javaResolve = deferred<ResolveSystemURLResult>();
    const client = stubClient({
      resolveSystemURL: vi.fn().mockReturnValueOnce(devResolve.promise).mockReturnValueOnce(javaResolve.promise),
    });
    renderWizard(client);
    fireEvent.doubleClick(await screen.findByRole('row', { name: /^DEV/ }));
    fireEvent.click(button('< Back'));
    fireEvent.doubleClick(row('Java box'));
    await act(async () => javaResolve.resolve(validated('https://java-canonical.example.com:44301')));
    await act(async () => devResolve.resolve(validated('https://dev-canonical.example.com:44300')));
    expect(field('ADT URL').value).toBe('https://java-canonical.example.com:44301');
    expect(screen.getByRole('status')).toHaveTextContent(
      '✔ Endpoint validated via ADT well-known (backend 7.58): https://java-canonical.example.com:44301',
    );
  });

  it('reads a failed landscape as a notice and keeps the manual link', async () => {
    renderWizard(stubClient({ getSystems: vi.fn(async () => Promise.reject(new Error('boom'))) }));
    expect(
      await screen.findByText(
        'Could not read the local SAP GUI landscape. You can still create a connection manually.',
      ),
    ).toBeInTheDocument();
    expect(screen.queryByRole('grid')).toBeNull();
    fireEvent.click(button('new system connection'));
    expect(field('System ID')).toBeRequired();
  });
});
