import { describe, expect, it } from 'vitest';
import type { EngineState, ToolEvent } from '../../api';
import { ARGUMENTS_ERROR, appendActivity, parseCallArguments, submitGate } from './cockpit';

describe('submitGate', () => {
  it.each([
    ['ready', true, 'submit'],
    ['cold', true, 'submit'],
    ['stopped', false, 'engine stopped'],
    ['restarting', false, 'engine restarting'],
    ['unavailable', false, 'engine unavailable'],
  ] as [EngineState, boolean, string][])('engine %s', (state, enabled, label) => {
    expect(submitGate(state)).toEqual({ enabled, label });
  });
});

describe('parseCallArguments', () => {
  it.each([
    ['', {}],
    ['  \n', {}],
    ['{"class_name": "ZCL_DEMO_CLASS"}', { class_name: 'ZCL_DEMO_CLASS' }],
  ])('accepts %j', (text, value) => {
    expect(parseCallArguments(text)).toEqual({ ok: true, value });
  });

  it.each(['{bad', '[1]', '42', 'null', '"text"'])('refuses %s', (text) => {
    expect(parseCallArguments(text)).toEqual({ ok: false, error: ARGUMENTS_ERROR });
  });
});

describe('appendActivity', () => {
  it('keeps the newest 200 events', () => {
    const event = (n: number): ToolEvent => ({ RequestID: `req-${n}`, Kind: 'tool_call', Data: n });
    const list = appendActivity(
      Array.from({ length: 199 }, (_, n) => event(n)),
      [event(199), event(200)],
    );
    expect(list).toHaveLength(200);
    expect([list[0].Data, list[199].Data]).toEqual([1, 200]);
  });
});
