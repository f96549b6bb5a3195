import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { Dashboard, DashboardHTML } from '../api';
import { DashboardsView } from './DashboardsView';

const SALES: Dashboard = { id: 'dash-sales', name: 'Sales Overview', description: 'Quarterly revenue.' };
const ACCESS: Dashboard = { id: 'dash-auth', name: 'Access Risk Summary', title: 'SOD flags' };

/** Dashboards whose pages answer only when the test releases them. */
function heldClient(dashboards: Dashboard[]) {
  const pages = new Map<string, (page: DashboardHTML) => void>();
  const client = {
    listDashboards: vi.fn(async () => ({ dashboards: [...dashboards] })),
    getDashboardHTML: vi.fn((id: string) => new Promise<DashboardHTML>((resolve) => pages.set(id, resolve))),
    deleteDashboard: vi.fn(async (id: string) => {
      dashboards = dashboards.filter((d) => d.id !== id);
    }),
  };
  const answer = (id: string, html: string) => pages.get(id)?.({ id, name: id, html });
  return { client, answer };
}

const list = () => screen.getByRole('region', { name: 'Dashboards list' });
const preview = () => screen.getByRole('region', { name: 'Dashboard preview' });

describe('DashboardsView', () => {
  it('never shows an earlier selection’s page under the later one’s name', async () => {
    const user = userEvent.setup();
    const { client, answer } = heldClient([SALES, ACCESS]);
    render(<DashboardsView client={client} />);
    await user.click(await within(list()).findByRole('button', { name: /^Sales Overview/ }));
    await user.click(within(list()).getByRole('button', { name: /^Access Risk Summary/ }));
    expect(within(list()).getByRole('button', { name: /^Access Risk Summary/ })).toHaveAttribute(
      'aria-current',
      'true',
    );

    answer('dash-sales', '<p>sales page</p>');
    await Promise.resolve();
    expect(within(preview()).getByRole('status')).toHaveTextContent('Preparing preview…');
    answer('dash-auth', '<p>access page</p>');
    const frame = await within(preview()).findByTitle('Access Risk Summary');
    expect(frame).toHaveAttribute('srcdoc', '<p>access page</p>');
    expect(within(preview()).queryByRole('button', { name: 'Save' })).toBeNull();

    await user.click(within(preview()).getByRole('button', { name: 'Close preview' }));
    expect(preview()).toHaveTextContent('Select a dashboard to preview it.');
  });

  it('searches name, title and description; an empty search result is not the no-dashboards line', async () => {
    const user = userEvent.setup();
    const { client } = heldClient([SALES, ACCESS]);
    render(<DashboardsView client={client} />);
    const search = await screen.findByRole('searchbox', { name: 'Search dashboards' });
    await within(list()).findByRole('button', { name: /^Sales Overview/ });
    await user.type(search, 'sod');
    expect(within(list()).queryByRole('button', { name: /^Sales Overview/ })).toBeNull();
    expect(within(list()).getByRole('button', { name: /^Access Risk Summary/ })).toBeInTheDocument();
    await user.clear(search);
    await user.type(search, 'QUARTERLY');
    expect(within(list()).getByRole('button', { name: /^Sales Overview/ })).toBeInTheDocument();
    await user.type(search, 'zzz');
    expect(list()).toHaveTextContent('0 / 2');
    expect(list()).not.toHaveTextContent('No dashboards yet');
  });

  it('deletes at once, empties the preview of the deleted selection and lists again', async () => {
    const user = userEvent.setup();
    const { client, answer } = heldClient([SALES]);
    render(<DashboardsView client={client} />);
    await user.click(await within(list()).findByRole('button', { name: /^Sales Overview/ }));
    answer('dash-sales', '<p>sales page</p>');
    await within(preview()).findByTitle('Sales Overview');

    await user.click(within(list()).getByRole('button', { name: 'Delete Sales Overview' }));
    expect(client.deleteDashboard).toHaveBeenCalledWith('dash-sales');
    expect(
      await within(list()).findByText("No dashboards yet — save one from a chat's HTML-report preview."),
    ).toBeInTheDocument();
    expect(preview()).toHaveTextContent('Select a dashboard to preview it.');
    expect(client.listDashboards).toHaveBeenCalledTimes(2);
  });

  it('shows the engine’s message when listing or deleting fails', async () => {
    const user = userEvent.setup();
    const { client } = heldClient([SALES]);
    client.deleteDashboard.mockRejectedValueOnce(new Error('dashboard is locked'));
    render(<DashboardsView client={client} />);
    await user.click(await within(list()).findByRole('button', { name: 'Delete Sales Overview' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('dashboard is locked');
    expect(within(list()).getByRole('button', { name: /^Sales Overview/ })).toBeInTheDocument();
  });

  it('shows a page that failed to load in place of the preparing skeleton', async () => {
    const user = userEvent.setup();
    const { client } = heldClient([SALES]);
    client.getDashboardHTML.mockRejectedValueOnce(new Error('dashboard not found'));
    render(<DashboardsView client={client} />);
    await user.click(await within(list()).findByRole('button', { name: /^Sales Overview/ }));
    const failure = await within(preview()).findByRole('alert');
    expect(failure).toHaveTextContent('Sales Overview could not be loaded');
    expect(failure).toHaveTextContent('dashboard not found');
    expect(preview()).not.toHaveTextContent('Preparing preview…');
  });
});
