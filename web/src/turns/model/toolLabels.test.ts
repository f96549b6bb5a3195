import { describe, expect, it } from 'vitest';
import { describeToolCall, humanizeToolName, TOOL_LABEL_COUNT } from './toolLabels';

describe('describeToolCall', () => {
  const long = 'x'.repeat(200);
  it.each([
    ['a listed tool with its own key', 'GetClass', { name: 'ZCL_FOO' }, { verb: 'Reading class', detail: 'ZCL_FOO' }],
    [
      'the row key before the common keys',
      'GetTable',
      { name: 'N', table_name: 'T001' },
      { verb: 'Reading table', detail: 'T001' },
    ],
    [
      'common keys in order for a row without a key',
      'ListDumps',
      { query: 'q', package: 'p' },
      { verb: 'Listing dumps', detail: 'q' },
    ],
    [
      'the first string of any key, after empty common ones',
      'RunQuery',
      { name: '', limit: 5, other: 'abc' },
      { verb: 'Running query', detail: 'abc' },
    ],
    ['no string argument: the verb alone', 'GetClass', { depth: 3, flags: ['a'] }, { verb: 'Reading class' }],
    ['absent arguments: the verb alone', 'GetSystemInfo', undefined, { verb: 'Reading system info' }],
    ['an unknown snake-case tool', 'list_open_items', {}, { verb: 'list open items' }],
    ['an unlisted tool with an acronym', 'GetATCResults', undefined, { verb: 'Get ATC results' }],
    ['case-sensitive lookup', 'getclass', undefined, { verb: 'getclass' }],
    ['an empty name', '  ', undefined, { verb: 'tool' }],
    ['a long detail is cut', 'GetClass', { name: long }, { verb: 'Reading class', detail: `${'x'.repeat(95)}…` }],
    [
      'a 96-character detail stays',
      'GetClass',
      { name: 'y'.repeat(96) },
      { verb: 'Reading class', detail: 'y'.repeat(96) },
    ],
    [
      'the universal tool with an action and a target object',
      'SAP',
      { action: 'GetTable', target: { table_name: 'T001' } },
      { verb: 'Reading table', detail: 'T001' },
    ],
    [
      'the universal tool: a string target names it, params overlay',
      'SAP',
      { action: 'GetClass', target: 'ZCL_A', params: { name: 'ZCL_B' } },
      { verb: 'Reading class', detail: 'ZCL_B' },
    ],
    [
      'the universal tool takes its action from the name',
      'SAP.GetProgram',
      { target: 'ZPROG' },
      { verb: 'Reading program', detail: 'ZPROG' },
    ],
    ['the bare universal tool', 'SAP', undefined, { verb: 'SAP' }],
    ['the universal tool without arguments', 'SAP.ReadObject', undefined, { verb: 'Read object' }],
    ['the universal tool ignores its own action as detail', 'SAP', { action: 'ListDumps' }, { verb: 'Listing dumps' }],
  ])('%s', (_case, name, args, label) => {
    expect(describeToolCall(name, args as Record<string, unknown> | undefined)).toEqual(label);
  });

  it('knows every row of the label table', () => {
    expect(TOOL_LABEL_COUNT).toBe(49);
    expect(describeToolCall('mind_search', { query: 'pricing' })).toEqual({
      verb: 'Searching memory',
      detail: 'pricing',
    });
    expect(describeToolCall('RememberFact', { key: 'k', name: 'n' })).toEqual({ verb: 'Remembering', detail: 'k' });
  });
});

describe('humanizeToolName', () => {
  it.each([
    ['GetCalleesOf', 'Get callees of'],
    ['mind_search', 'mind search'],
    ['SAP.ReadObject', 'SAP read object'],
    ['ATCCheck', 'ATC check'],
    ['run-ATC-check', 'run ATC check'],
    ['get__SQLTrace2Data', 'get SQL trace2 data'],
    ['Read HTTPS2Server', 'Read https2 server'],
    ['___', '___'],
  ])('%s reads "%s"', (name, words) => {
    expect(humanizeToolName(name)).toBe(words);
  });
});
