import { describe, expect, it } from 'vitest';
import type { FlowRunResult } from '../../api';
import { newFlowDraft } from './draft';
import { flowPageReducer, initialFlowPage, type FlowPageAction, type FlowPageState } from './flowPage';

const draftOf = (id: string) => newFlowDraft(id);
const run = (actions: FlowPageAction[], from: FlowPageState = initialFlowPage(undefined)) =>
  actions.reduce(flowPageReducer, from);
const result = { ok: true } as unknown as FlowRunResult;

describe('the flow page', () => {
  it('opens on a kept draft with its failure, which a list answer does not clear until the draft goes', () => {
    const kept = initialFlowPage({ value: draftOf('f1'), failure: 'Flow “f1” not published: 500' });
    expect(kept).toMatchObject({ draft: { id: 'f1' }, error: 'Flow “f1” not published: 500' });
    expect(run([{ type: 'list-answered' }], kept).error).toBe('Flow “f1” not published: 500');
    expect(run([{ type: 'choose', id: 'f2' }, { type: 'list-answered' }], kept).error).toBeNull();
  });

  it.each([
    ['another flow opens on the canvas', [{ type: 'edit', draft: draftOf('f2') }], 'canvas'],
    [
      'the same flow again keeps its tab',
      [
        { type: 'choose', id: 'f1' },
        { type: 'edit', draft: draftOf('f1') },
      ],
      'runs',
    ],
  ] as [string, FlowPageAction[], string][])('a draft of %s', (_case, actions, tab) => {
    const editing = run([
      { type: 'edit', draft: draftOf('f1') },
      { type: 'tab', tab: 'runs' },
    ]);
    expect(run(actions, editing).tab).toBe(tab);
  });

  it.each([
    ['still open: it is closed and its flow chosen', 'f1', { draft: null, selectedId: 'f1', error: null }],
    ['left for another: that choice stays', 'other', { draft: { id: 'other' }, selectedId: null }],
  ] as [string, string, Partial<FlowPageState>][])('a published draft %s', (_case, openNow, expected) => {
    const state = run([
      { type: 'new', draft: draftOf('f1') },
      { type: 'publish-started' },
      ...(openNow === 'f1' ? [] : [{ type: 'new', draft: draftOf(openNow) } as FlowPageAction]),
      { type: 'published', id: 'f1' },
    ]);
    expect(state).toMatchObject({ ...expected, busy: false });
  });

  it('a refused publish keeps the draft and says why', () => {
    const state = run([
      { type: 'new', draft: draftOf('f1') },
      { type: 'publish-started' },
      { type: 'publish-failed', text: 'refused' },
    ]);
    expect(state).toMatchObject({ draft: { id: 'f1' }, busy: false, error: 'refused' });
  });

  it('a run clears the last result, shows its own and frees the page', () => {
    const shown = run([{ type: 'run-started' }, { type: 'run-answered', result }, { type: 'run-ended' }]);
    expect(shown).toMatchObject({ lastRun: result, busy: false, error: null });
    expect(run([{ type: 'run-started' }], shown)).toMatchObject({ lastRun: null, busy: true });
    expect(run([{ type: 'close-result' }], shown).lastRun).toBeNull();
  });

  it('turning a flow on and off is kept per flow', () => {
    const state = run([
      { type: 'toggle-enabled', id: 'a' },
      { type: 'toggle-enabled', id: 'b' },
      { type: 'toggle-enabled', id: 'a' },
    ]);
    expect(state.enabled).toEqual({ a: false, b: true });
  });
});
