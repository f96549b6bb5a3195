import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { ConnectorResourceView, ConnectorSummary } from '../api';
import { deferred, type Deferred } from '../testing/deferred';
import { ConnectorsView } from './ConnectorsView';
import type { ConnectorBrowserClient } from './useConnectorBrowser';

const connector = (id: string): ConnectorSummary => ({ id, name: id, kind: 'native', enabled: true, ready: true });
const resource = (id: string): ConnectorResourceView => ({ id, kind: 'ticket', title: `Ticket ${id}` });

/** Each read of the connector list and of resources waits until the test settles it. */
function heldClient() {
  const lists: Deferred<ConnectorSummary[]>[] = [];
  const resources: Deferred<ConnectorResourceView[]>[] = [];
  const client: ConnectorBrowserClient = {
    connectorsList: vi.fn(() => {
      lists.push(deferred());
      return lists.at(-1)!.promise;
    }),
    connectorsResources: vi.fn(() => {
      resources.push(deferred());
      return resources.at(-1)!.promise;
    }),
    connectorsResource: vi.fn(async (_c: string, id: string) => resource(id)),
    connectorsNormalize: vi.fn(async (source: string, id: string) => ({
      source,
      resource: id,
      kind: 'ticket',
      title: 'Doc',
    })),
  };
  return { client, lists, resources };
}

const view = (client: ConnectorBrowserClient) => render(<ConnectorsView client={client} onOpenSettings={() => {}} />);

describe('ConnectorsView', () => {
  it('shows a failed list with "Try again", never "No connectors configured"', async () => {
    const { client, lists } = heldClient();
    view(client);
    await act(async () => lists[0].reject(new Error('engine down')));
    expect(screen.getByRole('heading', { name: 'Connectors could not be loaded.' })).toBeInTheDocument();
    expect(screen.queryByText('No connectors configured')).not.toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await act(async () => lists[1].resolve([]));
    expect(screen.getByText('No connectors configured')).toBeInTheDocument();
  });

  it("drops an earlier connector's resources arriving after the newer choice's", async () => {
    const { client, lists, resources } = heldClient();
    view(client);
    await act(async () => lists[0].resolve([connector('jira'), connector('teams')]));
    await userEvent.click(screen.getByRole('button', { name: /^teams/ }));
    await act(async () => resources[1].resolve([resource('T-1')]));
    await act(async () => resources[0].resolve([resource('J-1')]));
    const detail = screen.getByRole('region', { name: 'Resources' });
    expect(within(detail).getByText('Ticket T-1')).toBeInTheDocument();
    expect(within(detail).queryByText('Ticket J-1')).not.toBeInTheDocument();
  });

  it('shows failed resources with "Try again", never "No resources."', async () => {
    const { client, lists, resources } = heldClient();
    view(client);
    await act(async () => lists[0].resolve([connector('jira')]));
    await act(async () => resources[0].reject(new Error('jira refused')));
    const detail = screen.getByRole('region', { name: 'Resources' });
    expect(within(detail).getByRole('heading', { name: 'Resources could not be loaded.' })).toBeInTheDocument();
    expect(within(detail).queryByText('No resources.')).not.toBeInTheDocument();
    await userEvent.click(within(detail).getByRole('button', { name: 'Try again' }));
    await act(async () => resources[1].resolve([resource('J-1')]));
    expect(within(detail).getByText('Ticket J-1')).toBeInTheDocument();
  });
});
