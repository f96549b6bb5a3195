import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MindError, type MindGraph, type MindSessionDetail } from '../api';
import { FakeBridgeClient } from '../fakeBridge';
import { DEMO_MIND_SESSIONS } from '../fakeBridge/showcase/demoMind';
import { GraphTab } from './GraphTab';
import { MemoryBrowser } from './MemoryBrowser';
import { deferred } from '../testing/deferred';

// jsdom has no WebGL: the canvas reports what it was given, or fails like a browser without it.
const canvas = vi.hoisted(() => ({ fail: false }));
vi.mock('./graph/MindGraphCanvas', () => ({
  default: ({ graph, onFailure }: { graph: { points: { id: string }[] }; onFailure(e: unknown): void }) => {
    if (canvas.fail) queueMicrotask(() => onFailure(new Error('no WebGL')));
    return (
      <div
        role="img"
        aria-label="Semantic graph of SAP entities the assistant has touched"
        data-points={graph.points.map((p) => p.id).join(' ')}
      />
    );
  },
}));

const graphOf = (...ids: string[]): MindGraph => ({ nodes: ids.map((id) => ({ id, heat: 1 })), links: [] });

describe('the graph tab', () => {
  async function focusOn(user: ReturnType<typeof userEvent.setup>, text: string) {
    const field = screen.getByRole('textbox', { name: 'Focus on an entity id' });
    await user.clear(field);
    await user.type(field, text);
    await user.click(screen.getByRole('button', { name: 'Focus' }));
  }

  it('asks the overview, a trimmed focus and the overview again, and says which it shows', async () => {
    const client = new FakeBridgeClient();
    const asked = vi.spyOn(client, 'mindGraph');
    const user = userEvent.setup();
    render(<GraphTab client={client} />);
    expect(await screen.findByText('30 nodes · 49 links · overview')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Overview' })).toBeNull();

    await focusOn(user, '  CLAS:ZCL_FOO ');
    expect(await screen.findByText('30 nodes · 49 links · around CLAS:ZCL_FOO')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Overview' }));
    expect(await screen.findByText('30 nodes · 49 links · overview')).toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: 'Focus on an entity id' })).toHaveValue('');
    expect(asked.mock.calls.map(([req]) => req)).toEqual([
      { hops: 2, minWeight: 0.05, limit: 200 },
      { focus: 'CLAS:ZCL_FOO', hops: 2, minWeight: 0.05, limit: 200 },
      { hops: 2, minWeight: 0.05, limit: 200 },
    ]);
  });

  it('keeps the drawn graph while the next loads and never paints a replaced answer', async () => {
    const client = new FakeBridgeClient();
    const first = deferred<MindGraph>();
    const second = deferred<MindGraph>();
    vi.spyOn(client, 'mindGraph')
      .mockResolvedValueOnce(graphOf('overview'))
      .mockReturnValueOnce(first.promise)
      .mockReturnValueOnce(second.promise);
    const user = userEvent.setup();
    render(<GraphTab client={client} />);
    const image = await screen.findByRole('img', { name: /^Semantic graph/ });
    await focusOn(user, 'A');
    await focusOn(user, 'B');
    expect(screen.getByRole('img', { name: /^Semantic graph/ })).toHaveAttribute('data-points', 'overview');
    expect(screen.getAllByText('Mapping the mind…').length).toBeGreaterThan(0);

    await act(async () => second.resolve(graphOf('b1', 'b2')));
    await act(async () => first.resolve(graphOf('a1')));
    expect(image).toHaveAttribute('data-points', 'b1 b2');
    expect(screen.getByText('2 nodes · 0 links · around B')).toBeInTheDocument();
  });

  it.each<[string, Error, string]>([
    ['the engine message', new MindError('store down', 503), 'store down'],
    ['the fixed text without one', new TypeError('Failed to fetch'), 'Mind graph failed to load.'],
  ])('shows %s when the load fails', async (_case, error, expected) => {
    const client = new FakeBridgeClient();
    vi.spyOn(client, 'mindGraph').mockRejectedValue(error);
    render(<GraphTab client={client} />);
    const region = screen.getByRole('region', { name: 'Mind graph canvas' });
    expect(await within(region).findByRole('alert')).toHaveTextContent(expected);
    expect(screen.queryByText(/nodes ·/)).toBeNull();
  });

  it('turns a renderer without WebGL into the failure text and keeps the form working', async () => {
    canvas.fail = true;
    try {
      const client = new FakeBridgeClient();
      render(<GraphTab client={client} />);
      const region = screen.getByRole('region', { name: 'Mind graph canvas' });
      expect(await within(region).findByRole('alert')).toHaveTextContent('Mind graph failed to load.');
      expect(screen.getByRole('button', { name: 'Focus' })).toBeEnabled();
    } finally {
      canvas.fail = false;
    }
  });

  it('reads an empty graph as no associations yet', async () => {
    const client = new FakeBridgeClient({ mind: { graph: { nodes: [], links: [] } } });
    render(<GraphTab client={client} />);
    const region = screen.getByRole('region', { name: 'Mind graph canvas' });
    const line = 'No associations yet — chat with the assistant to grow the mind.';
    expect(await within(region).findByText(line)).toBeInTheDocument();
    expect(screen.getAllByText(line)).toHaveLength(2);
  });
});

describe('the sessions', () => {
  afterEach(() => vi.useRealTimers());
  const sessionsList = () => screen.findByRole('list', { name: 'Sessions' });
  const rowOf = async (title: string) =>
    (await within(await sessionsList()).findByText(title)).closest('li') as HTMLElement;

  it('reads each row with its event count and age', async () => {
    // The demo's sessions are dated from when its module loaded; the clock stands still there.
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(DEMO_MIND_SESSIONS[0].updatedAt + 25 * 60_000);
    render(<MemoryBrowser client={new FakeBridgeClient()} />);
    const rows = within(await sessionsList()).getAllByRole('listitem');
    expect(rows.map((row) => row.querySelector('.mind-session-meta')?.textContent)).toEqual([
      '8 events · 25m ago',
      '14 events · 4h ago',
      '5 events · 1d ago',
    ]);
  });

  it.each<[string, string, string[]]>([
    ['Enter commits once, despite the blur after it', '  New title  {Enter}', ['New title']],
    ['leaving the field commits', 'Left{Tab}', ['Left']],
    ['Escape abandons, also through the blur after it', 'Gone{Escape}', []],
    ['blanks commit nothing', '   {Enter}', []],
  ])('rename: %s', async (_case, typed, renames) => {
    const client = new FakeBridgeClient();
    const rename = vi.spyOn(client, 'renameMindSession');
    const user = userEvent.setup();
    render(<MemoryBrowser client={client} />);
    const row = await rowOf('Where is Z_PRICE_LIMIT used?');
    await user.click(within(row).getByRole('button', { name: 'Rename session' }));
    const field = within(row).getByRole('textbox', { name: 'Rename session' });
    expect(field).toHaveValue('Where is Z_PRICE_LIMIT used?');
    await user.clear(field);
    await user.type(field, typed);
    await user.click(document.body);
    expect(within(row).queryByRole('textbox')).toBeNull();
    expect(rename.mock.calls).toEqual(renames.map((title) => ['run-9f4a2c', title]));
  });

  it('drops a detail answer for an earlier selection', async () => {
    const client = new FakeBridgeClient();
    const early = deferred<MindSessionDetail>();
    const real = client.mindSessionDetail.bind(client);
    vi.spyOn(client, 'mindSessionDetail')
      .mockReturnValueOnce(early.promise)
      .mockImplementation((id) => real(id));
    const user = userEvent.setup();
    render(<MemoryBrowser client={client} />);
    await user.click(await screen.findByRole('button', { name: /^Trace order-to-cash/ }));
    await user.click(screen.getByRole('button', { name: /^Why is ZSD_PRICING_HDR/ }));
    const detail = screen.getByRole('region', { name: 'Session detail' });
    const timeline = await within(detail).findByRole('list', { name: 'Event timeline' });
    await act(async () => early.resolve({ id: 'run-7b3e0d', title: 'Late', summary: 'late', events: [] }));
    expect(within(detail).queryByText('Late')).toBeNull();
    expect(
      within(timeline)
        .getAllByRole('listitem')
        .map((li) => li.textContent),
    ).toEqual([
      'YouWhy is ZSD_PRICING_HDR double-posting?',
      'ToolGetObject {"type":"CLAS","name":"ZCL_SD_PRICING"}',
      'Resultok',
      expect.stringMatching(/^Assistant/),
      'Findingduplicate write to ZSD_PRICING_HDR',
    ]);
  });

  it('forgets a selected session after the confirmation and drops the selection', async () => {
    const client = new FakeBridgeClient();
    const forget = vi.spyOn(client, 'deleteMindSession');
    const user = userEvent.setup();
    render(<MemoryBrowser client={client} />);
    await user.click(await screen.findByRole('button', { name: /^Why is ZSD_PRICING_HDR/ }));
    const row = await rowOf('Why is ZSD_PRICING_HDR double-posting?');
    await user.click(within(row).getByRole('button', { name: 'Forget session' }));
    const dialog = screen.getByRole('dialog', { name: 'Forget this session?' });
    expect(within(dialog).getByRole('button', { name: 'Cancel' })).toHaveFocus();
    await user.click(within(dialog).getByRole('button', { name: 'Forget' }));
    expect(forget).toHaveBeenCalledWith('run-2c9f1a');
    expect(await screen.findByText('Select a session to read its timeline.')).toBeInTheDocument();
  });

  it('keeps a rename on its way shown, and tells its failure, while the session is pinned meanwhile', async () => {
    const client = new FakeBridgeClient();
    const renamed = deferred<void>();
    vi.spyOn(client, 'renameMindSession').mockReturnValueOnce(renamed.promise);
    const pinned = deferred<void>();
    vi.spyOn(client, 'pinMindSession').mockReturnValueOnce(pinned.promise);
    const user = userEvent.setup();
    render(<MemoryBrowser client={client} />);
    const row = await rowOf('Trace order-to-cash pricing flow');
    await user.click(within(row).getByRole('button', { name: 'Rename session' }));
    const field = within(row).getByRole('textbox', { name: 'Rename session' });
    await user.clear(field);
    await user.type(field, 'Pricing flow{Enter}');
    await user.click(within(row).getByRole('button', { name: 'Pin session' }));
    expect(within(row).getByText('Pricing flow')).toBeInTheDocument();
    expect(within(row).getByRole('button', { name: 'Unpin session' })).toBeInTheDocument();
    await act(async () => renamed.reject(new MindError('store locked', 503)));
    expect(await screen.findByRole('alert')).toHaveTextContent('store locked');
    await act(async () => pinned.resolve());
  });

  it('keeps the list and tells a failed action, cleared by the next one', async () => {
    const client = new FakeBridgeClient();
    vi.spyOn(client, 'pinMindSession').mockRejectedValueOnce(new TypeError('Failed to fetch'));
    vi.spyOn(client, 'clearMind').mockRejectedValueOnce(new MindError('store locked', 503));
    const user = userEvent.setup();
    render(<MemoryBrowser client={client} />);
    const row = await rowOf('Trace order-to-cash pricing flow');
    await user.click(within(row).getByRole('button', { name: 'Pin session' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Pin failed.');
    await user.click(screen.getByRole('button', { name: 'Clear all' }));
    await user.click(
      within(screen.getByRole('dialog', { name: 'Forget everything?' })).getByRole('button', { name: 'Forget all' }),
    );
    await waitFor(() => expect(screen.getByRole('alert')).toHaveTextContent('store locked'));
    expect(within(await sessionsList()).getAllByRole('listitem')).toHaveLength(3);
  });
});

describe('the entities', () => {
  it('focuses an entity on click, and typing in the filter shows every entity’s edges again', async () => {
    const user = userEvent.setup();
    render(<MemoryBrowser client={new FakeBridgeClient()} />);
    await user.click(screen.getByRole('tab', { name: 'Entities' }));
    const entities = await screen.findByRole('table', { name: 'Entities (30)' });
    expect(screen.getByRole('table', { name: 'Edges (49)' })).toBeInTheDocument();
    expect(within(entities).getAllByRole('row')[1]).toHaveTextContent('CLAS:ZCL_SD_PRICINGabap_object16.0');

    await user.click(within(entities).getByRole('button', { name: 'TABL:KNKK' }));
    const edges = screen.getByRole('table', { name: 'Edges (2) · TABL:KNKK' });
    expect(
      within(edges)
        .getAllByRole('row')
        .slice(1)
        .map((r) => r.textContent),
    ).toEqual(['CLAS:ZCL_SD_CREDIT_CHECKreferencesTABL:KNKK5.0', 'concept:credit-customerco_occursTABL:KNKK5.0']);
    await user.click(within(entities).getByRole('button', { name: 'TABL:KNKK' }));
    expect(screen.getByRole('table', { name: 'Edges (49)' })).toBeInTheDocument();

    await user.click(within(entities).getByRole('button', { name: 'TABL:KNKK' }));
    await user.type(screen.getByRole('searchbox', { name: 'Filter entities' }), 'knkk');
    expect(screen.getByRole('table', { name: 'Entities (1)' })).toBeInTheDocument();
    expect(screen.getByRole('table', { name: 'Edges (2)' })).toBeInTheDocument();
  });
});
