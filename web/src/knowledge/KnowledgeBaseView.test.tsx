import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { FileSettings, KBDoc, KBEntity, KBQueryResponse, KBState } from '../api';
import { KnowledgeBaseView, type KBTab } from './KnowledgeBaseView';
import type { KnowledgeClient } from './useKnowledgeBase';
import { deferred } from '../testing/deferred';

const object = (name: string): KBEntity => ({
  id: `okf:obj/${name}`,
  type: 'AbapObject',
  objectType: 'CLAS',
  package: '$ZDEMO',
  provenance: { source: 'TADIR' },
});
const A = object('ZCL_A');
const B = object('ZCL_B');
const USER = object('ZCL_USER');
const READY: KBState = {
  ready: true,
  scope: '$ZDEMO',
  counts: { objects: 2, edges: 1, config: 0 },
  docs: [
    { kind: 'doc', name: 'first.md' },
    { kind: 'doc', name: 'second.md' },
  ],
};
const SETTINGS: FileSettings = {
  providers: [],
  sap: {
    activeId: 'dev',
    systems: ['dev', 'qa'].map((id) => ({
      id,
      name: id.toUpperCase(),
      url: `https://${id}.example.com:44300`,
      client: '100',
      user: 'TESTUSER',
      password: '••••',
    })),
  },
};

function stubClient(over: Partial<KnowledgeClient> = {}) {
  return {
    kbState: vi.fn(async () => READY),
    kbSync: vi.fn(async () => READY),
    kbQuery: vi.fn(async (): Promise<KBQueryResponse> => ({ kind: 'entity', entities: [A, B] })),
    kbDoc: vi.fn(async (_scope: string, name: string): Promise<KBDoc> => ({ kind: 'doc', name, content: name })),
    ...over,
  };
}

function show(client: KnowledgeClient, tab: KBTab = 'objects', settings: FileSettings | null = SETTINGS) {
  const setView = vi.fn();
  const view = render(<KnowledgeBaseView client={client} settings={settings} setView={setView} tab={tab} />);
  return {
    setView,
    rerender: (next: KBTab) =>
      view.rerender(<KnowledgeBaseView client={client} settings={settings} setView={setView} tab={next} />),
  };
}

describe('KnowledgeBaseView', () => {
  it('drops where-used and document answers for an earlier choice', async () => {
    const pending: Record<string, ReturnType<typeof deferred<KBQueryResponse>>> = {};
    const docs: Record<string, ReturnType<typeof deferred<KBDoc>>> = {};
    const client = stubClient({
      kbQuery: vi.fn(async (req) => {
        if (req.kind === 'entity') return { kind: 'entity', entities: [A, B] };
        pending[req.entityId ?? ''] = deferred<KBQueryResponse>();
        return pending[req.entityId ?? ''].promise;
      }),
      kbDoc: vi.fn(async (_scope, name) => {
        docs[name] = deferred<KBDoc>();
        return docs[name].promise;
      }),
    });
    const { rerender } = show(client);
    fireEvent.click(await screen.findByRole('button', { name: /ZCL_A/ }));
    fireEvent.click(screen.getByRole('button', { name: /ZCL_B/ }));
    await act(async () => pending[B.id].resolve({ kind: 'whereUsed', entities: [] }));
    await act(async () => pending[A.id].resolve({ kind: 'whereUsed', entities: [USER] }));
    const detail = screen.getByRole('region', { name: 'Object detail' });
    expect(within(detail).getByRole('heading', { name: 'ZCL_B' })).toBeInTheDocument();
    expect(within(detail).getByText('No dependents found in this twin.')).toBeInTheDocument();
    expect(screen.queryByText('ZCL_USER')).not.toBeInTheDocument();

    rerender('docs');
    fireEvent.click(screen.getByRole('button', { name: /first\.md/ }));
    fireEvent.click(screen.getByRole('button', { name: /second\.md/ }));
    await act(async () => docs['second.md'].resolve({ kind: 'doc', name: 'second.md', content: '# Second' }));
    await act(async () => docs['first.md'].resolve({ kind: 'doc', name: 'first.md', content: '# First' }));
    expect(screen.getByText('# Second').tagName).toBe('PRE');
    expect(screen.queryByText('# First')).not.toBeInTheDocument();
    // The state lives across the three tabs that share the view.
    rerender('objects');
    expect(screen.getByRole('heading', { name: 'ZCL_B' })).toBeInTheDocument();
  });

  it('shows a failed load and a failed where-used list with "Try again", never as empty', async () => {
    let refuse = true;
    const client = stubClient({
      kbState: vi.fn(async () => {
        if (refuse) throw new Error('engine down');
        return READY;
      }),
      kbQuery: vi.fn(async (req): Promise<KBQueryResponse> => {
        if (req.kind === 'whereUsed' && refuse) throw new Error('index busy');
        return { kind: req.kind, entities: req.kind === 'entity' ? [A, B] : [USER] };
      }),
    });
    show(client);
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent('engine down');
    refuse = false;
    fireEvent.click(within(alert).getByRole('button', { name: 'Try again' }));
    fireEvent.click(await screen.findByRole('button', { name: /ZCL_A/ }));
    expect(await screen.findByText('ZCL_USER')).toBeInTheDocument();
    refuse = true;
    fireEvent.click(screen.getByRole('button', { name: /ZCL_B/ }));
    const detail = screen.getByRole('region', { name: 'Object detail' });
    expect(await within(detail).findByRole('alert')).toHaveTextContent('Where-used list could not be loaded');
    expect(within(detail).queryByText('No dependents found in this twin.')).not.toBeInTheDocument();
    refuse = false;
    fireEvent.click(within(detail).getByRole('button', { name: 'Try again' }));
    expect(await within(detail).findByText('ZCL_USER')).toBeInTheDocument();
  });

  it('browses the scope field before a sync and the synced scope after it', async () => {
    const client = stubClient();
    const { rerender } = show(client);
    const scope = screen.getByRole('textbox', { name: 'Package scope' });
    fireEvent.change(scope, { target: { value: 'Z*' } });
    fireEvent.click(await screen.findByRole('button', { name: /ZCL_A/ }));
    expect(client.kbQuery).toHaveBeenLastCalledWith({ scope: 'Z*', kind: 'whereUsed', entityId: A.id });

    fireEvent.click(screen.getByRole('button', { name: 'Sync from system' }));
    await screen.findByRole('button', { name: 'Sync from system' });
    fireEvent.change(scope, { target: { value: 'Y*' } });
    rerender('docs');
    fireEvent.click(screen.getByRole('button', { name: /first\.md/ }));
    expect(client.kbDoc).toHaveBeenLastCalledWith('Z*', 'first.md');
  });

  it('sends the selected systems, blocks a second sync while one runs and shows each system', async () => {
    const answer = deferred<KBState>();
    const client = stubClient({ kbSync: vi.fn(() => answer.promise) });
    show(client);
    const controls = screen.getByRole('group', { name: 'sync controls' });
    fireEvent.click(within(controls).getByRole('button', { name: /SAP systems|DEV|QA/i }));
    for (const name of ['DEV', 'QA']) fireEvent.click(screen.getByRole('checkbox', { name: new RegExp(name) }));
    fireEvent.click(screen.getByRole('button', { name: 'Sync from system' }));
    expect(screen.getByRole('button', { name: 'Syncing…' })).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: 'Syncing…' }));
    expect(client.kbSync).toHaveBeenCalledTimes(1);
    expect(client.kbSync).toHaveBeenCalledWith({ scope: '$ZDEMO', systemIds: ['dev', 'qa'] });
    await act(async () =>
      answer.resolve({
        ...READY,
        systems: [
          { systemId: 'dev', client: '100', success: true, state: READY },
          { systemId: 'qa', success: false, error: 'timeout' },
        ],
      }),
    );
    const systems = screen.getByRole('list', { name: 'Synced systems' });
    expect(within(systems).getByText('dev (100) · 2 obj')).toBeInTheDocument();
    expect(within(systems).getByTitle('timeout')).toHaveTextContent('qa');
  });

  it('opens Settings instead of syncing without an SAP connection', async () => {
    const client = stubClient({
      kbState: vi.fn(async () => ({ ready: false, counts: { objects: 0, edges: 0, config: 0 } })),
    });
    const { setView } = show(client, 'objects', null);
    expect(screen.getByText('SAP system: not configured')).toBeInTheDocument();
    expect(await screen.findByText(/No twin yet for this scope/)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Sync from system' }));
    fireEvent.click(screen.getByRole('button', { name: 'Open Settings →' }));
    expect(setView.mock.calls).toEqual([['settings'], ['settings']]);
    expect(client.kbSync).not.toHaveBeenCalled();
    expect(client.kbQuery).not.toHaveBeenCalled();
  });
});
