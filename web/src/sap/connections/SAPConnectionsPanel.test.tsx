import { render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { FileSettings, PKCS11ModuleDetectResult, SAPSystem, ZadtTovStatus } from '../../api';
import { FakeBridgeClient, type FakeBridgeOptions } from '../../fakeBridge';
import { SettingsView } from '../../settings/views';
import { ToastProvider } from '../../ui';
import { SAP_SETTINGS_PANELS } from './settingsPanels';
import { deferred } from '../../testing/deferred';

// The section inside the real settings frame, on the demo engine with per-test options.

const DEV: SAPSystem = {
  id: 'sys-dev',
  name: 'DEV',
  url: 'https://dev:44300',
  client: '100',
  user: 'ME',
  active: true,
};
const PRD: SAPSystem = {
  id: 'sys-prd',
  name: 'PRD',
  url: 'https://prd:44300',
  client: '300',
  user: 'ME',
  authMethod: 'clientcert',
  clientCertSource: 'winstore',
};

function settingsWith(systems: SAPSystem[]): FileSettings {
  return {
    providers: [{ id: 'p', name: 'P', providerType: 'openai', baseUrl: 'https://llm', apiKey: '', model: 'm' }],
    sap: { systems, activeId: systems[0]?.id ?? '' },
  };
}

const NO_IMPORT: Partial<FakeBridgeOptions> = { systems: [{ sid: 'DEV', url: 'https://dev:44300', client: '100' }] };

/** `prepare` sets up spies on the demo engine before the view mounts. */
async function open(options: FakeBridgeOptions, prepare: (client: FakeBridgeClient) => void = () => {}) {
  const client = new FakeBridgeClient({ ...NO_IMPORT, settings: settingsWith([DEV, PRD]), ...options });
  prepare(client);
  const onSaved = vi.fn();
  render(
    <ToastProvider>
      <SettingsView
        client={client}
        onSaved={onSaved}
        section="sap"
        setSection={() => {}}
        panels={SAP_SETTINGS_PANELS}
      />
    </ToastProvider>,
  );
  const panel = await screen.findByRole('region', { name: 'SAP Connections' });
  return { client, onSaved, panel, form: within(panel).getByRole('group', { name: 'Connect form' }) };
}

const rowOf = (panel: HTMLElement, name: string) =>
  within(panel).getByRole('row', { name: new RegExp(`^Active: ${name} `) });

describe('the one-time landscape import', () => {
  it('adds the new systems, writes them once and takes the answer as baseline', async () => {
    const { client, onSaved, panel } = await open({
      systems: [
        { sid: 'DEV', url: 'HTTPS://DEV:44300', client: '100' },
        { sid: 'QA', endpoint: 'qa:01', client: '200' },
      ],
    });
    await waitFor(() => expect(onSaved).toHaveBeenCalledTimes(1));
    expect(rowOf(panel, 'QA')).toHaveTextContent('https://qa:44301');
    expect((await client.getSettings()).sap?.systems.map((s) => s.name)).toEqual(['DEV', 'PRD', 'QA']);
    expect(screen.getByText('No pending changes')).toBeInTheDocument();
  });

  it('writes nothing when every system is known, and shows the notice when none is found', async () => {
    const first = await open({});
    const save = vi.spyOn(first.client, 'saveSettings');
    await waitFor(() => expect(within(first.panel).getAllByRole('row')).toHaveLength(3));
    expect(save).not.toHaveBeenCalled();
    first.panel.remove();

    await open({ systems: [] });
    expect(await screen.findByText(/^No SAP systems found\./)).toBeInTheDocument();
  });
});

describe('smart-card detection', () => {
  async function toToken(options: FakeBridgeOptions, prepare?: (client: FakeBridgeClient) => void) {
    const opened = await open(options, prepare);
    const user = userEvent.setup();
    await user.click(rowOf(opened.panel, 'PRD'));
    await user.selectOptions(await within(opened.form).findByLabelText('Certificate source'), 'pkcs11');
    return { ...opened, user };
  }

  it('finds nothing: the hint shows, and no second detection follows an edit of the module', async () => {
    let detect!: ReturnType<typeof vi.fn>;
    const { form, user } = await toToken({}, (client) => {
      detect = vi.spyOn(client, 'detectPKCS11Module') as unknown as ReturnType<typeof vi.fn>;
    });
    expect(await within(form).findByText(/^No PKCS#11 module detected/)).toBeInTheDocument();
    await user.click(within(form).getByText('Advanced connection settings'));
    const module = within(form).getByLabelText('PKCS#11 module');
    await user.type(module, '/x.so');
    await user.clear(module);
    expect(detect).toHaveBeenCalledTimes(1);
  });

  it('the Secure Login Client: its label is filled and nothing is enumerated', async () => {
    let list!: ReturnType<typeof vi.fn>;
    const { form } = await toToken(
      { pkcs11Module: 'C:\\SAP\\SBUSPKCS11.DLL', pkcs11ModuleSource: 'sap-slc' },
      (client) => {
        list = vi.spyOn(client, 'listPKCS11Tokens') as unknown as ReturnType<typeof vi.fn>;
      },
    );
    expect(
      await within(form).findByText(/Smart card detected: sap-slc @ C:\\SAP\\SBUSPKCS11\.DLL · token: Secure Login$/),
    ).toBeInTheDocument();
    expect(list).not.toHaveBeenCalled();
  });

  it('one visible token fills its label; two are offered and neither is filled', async () => {
    const one = await toToken({ pkcs11Module: '/lib/opensc.so' });
    expect(await within(one.form).findByText(/· token: ZDEMO Token$/)).toBeInTheDocument();
    one.panel.remove();

    const two = await toToken({
      pkcs11Module: '/lib/opensc.so',
      pkcs11Tokens: [
        { slot: 1, label: 'A', serial: 'S1' },
        { slot: 2, label: 'B' },
      ],
    });
    await two.user.click(await within(two.form).findByRole('button', { name: 'Change' }));
    expect(
      within(two.form).getByText('Found 2 token labels. Choose the matching token label below.'),
    ).toBeInTheDocument();
    expect(within(two.form).getByLabelText('Token label')).toHaveValue('');
    await two.user.click(within(two.form).getByRole('button', { name: 'A (S1)' }));
    expect(within(two.form).getByLabelText('Token label')).toHaveValue('A');
    expect(within(two.form).getByRole('button', { name: 'B' })).toBeInTheDocument();
  });

  it('drops a detection that answers after another system was selected', async () => {
    const answer = deferred<PKCS11ModuleDetectResult>();
    const { panel, form, user } = await toToken({}, (client) => {
      vi.spyOn(client, 'detectPKCS11Module').mockReturnValueOnce(answer.promise);
    });
    await user.click(rowOf(panel, 'DEV'));
    answer.resolve({ found: true, module: '/lib/late.so', source: 'opensc' });
    // Back on PRD, whose token source the edit above kept: a fresh detection finds nothing.
    await user.click(rowOf(panel, 'PRD'));
    expect(await within(form).findByText(/^No PKCS#11 module detected/)).toBeInTheDocument();
    await user.click(within(form).getByText('Advanced connection settings'));
    expect(within(form).getByLabelText('PKCS#11 module')).toHaveValue('');
  });
});

describe('the ZADT_TOV add-on', () => {
  it.each([
    [false, true],
    [true, false],
  ])('with abapGit %s the git service is skipped: %s', async (hasAbapGit, skip) => {
    const { client, panel } = await open({ zadtTov: { hasAbapGit } });
    const user = userEvent.setup();
    await user.click(within(rowOf(panel, 'DEV')).getByRole('button', { name: 'Install ZADT_TOV on DEV' }));
    const dialog = await screen.findByRole('dialog', { name: 'Install ZADT_TOV add-on' });
    await user.click(within(dialog).getByRole('button', { name: 'Install' }));
    expect(
      await within(panel).findByText(skip ? 'Deployed 3 object(s), skipped 1.' : 'Deployed 3 object(s).'),
    ).toBeInTheDocument();
    expect(client.lastZadtInstallRequest).toEqual({ systemId: 'sys-dev', skipGitService: skip });
  });

  it('an earlier probe that answers late never confirms another row', async () => {
    const first = deferred<ZadtTovStatus>();
    const { panel } = await open({}, (client) => {
      const probe = client.zadtTovStatus.bind(client);
      vi.spyOn(client, 'zadtTovStatus')
        .mockReturnValueOnce(first.promise)
        .mockImplementation((id) => probe(id));
    });
    const user = userEvent.setup();
    await user.click(within(rowOf(panel, 'DEV')).getByRole('button', { name: 'Install ZADT_TOV on DEV' }));
    await user.click(within(rowOf(panel, 'PRD')).getByRole('button', { name: 'Install ZADT_TOV on PRD' }));
    const dialog = await screen.findByRole('dialog', { name: 'Install ZADT_TOV add-on' });
    expect(dialog).toHaveTextContent('on PRD.');
    first.resolve({
      systemId: 'sys-dev',
      package: '$ZADT_TOV',
      installed: true,
      hasAbapGit: false,
      existingObjects: ['A'],
    });
    await Promise.resolve();
    expect(dialog).toHaveTextContent('on PRD.');
    expect(dialog).not.toHaveTextContent('updating');
  });
});
