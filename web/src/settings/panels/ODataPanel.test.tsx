import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it } from 'vitest';
import { ODataError, type ODataClient, type ODataExposureUpdate, type ODataServiceView } from '../../api';
import { ODataSettings } from './ODataPanel';

const services: ODataServiceView[] = ['A', 'B', 'C', 'D', 'E'].map((n) => ({
  technical_name: `Z_${n}_SRV`,
  exposed: false,
}));

/** An engine that keeps the switches it accepted; `listing` replaces its read. */
function client(
  refuse: string,
  listing?: () => Promise<ODataServiceView[]>,
): ODataClient & { sent: ODataExposureUpdate[] } {
  const sent: ODataExposureUpdate[] = [];
  let stored = services;
  return {
    sent,
    odataServices: listing ?? (async () => stored),
    odataDiscover: async () => Promise.reject(new ODataError('no SAP system connected', 502)),
    odataExpose: async (update) => {
      sent.push(update);
      const [{ technical_name: name, exposed }] = update.services;
      if (name === refuse) throw new ODataError('tov reconnect failed', 500);
      stored = stored.map((service) => (service.technical_name === name ? { ...service, exposed } : service));
    },
  };
}

describe('OData exposure', () => {
  it('counts two successful switches and reverts a refused one', async () => {
    const engine = client('Z_C_SRV');
    render(<ODataSettings client={engine} />);
    await userEvent.click(await screen.findByRole('checkbox', { name: 'Expose Z_A_SRV' }));
    await userEvent.click(screen.getByRole('checkbox', { name: 'Expose Z_B_SRV' }));
    await userEvent.click(screen.getByRole('checkbox', { name: 'Expose Z_C_SRV' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('tov reconnect failed');
    await waitFor(() => expect(screen.getByRole('checkbox', { name: 'Expose Z_C_SRV' })).not.toBeChecked());
    expect(screen.getByText('2 of 5 exposed as MCP resources')).toBeInTheDocument();
    expect(engine.sent).toEqual(
      ['Z_A_SRV', 'Z_B_SRV', 'Z_C_SRV'].map((technical_name) => ({ services: [{ technical_name, exposed: true }] })),
    );
  });

  it('shows a failed read with "Try again", never the empty catalog', async () => {
    let refuse = true;
    const listing = async () => {
      if (refuse) throw new ODataError('index not reachable', 502);
      return services;
    };
    render(<ODataSettings client={client('', listing)} />);
    expect(await screen.findByRole('heading', { name: 'Services could not be loaded.' })).toBeInTheDocument();
    expect(screen.getByText('index not reachable')).toBeInTheDocument();
    expect(screen.queryByText(/No services discovered yet/)).not.toBeInTheDocument();
    refuse = false;
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await screen.findAllByRole('checkbox')).toHaveLength(5);
    expect(screen.queryByRole('heading', { name: 'Services could not be loaded.' })).not.toBeInTheDocument();
  });

  it('keeps the list when discovery is refused', async () => {
    render(<ODataSettings client={client('')} />);
    await userEvent.click(await screen.findByRole('button', { name: 'Re-discover' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('no SAP system connected');
    expect(screen.getAllByRole('checkbox')).toHaveLength(5);
  });
});
