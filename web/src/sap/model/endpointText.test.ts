import { describe, expect, it } from 'vitest';
import type { ResolveSystemURLResult } from '../../api';
import { endpointStatusText, unvalidatedWarning } from './endpointText';

const result = (over: Partial<ResolveSystemURLResult>): ResolveSystemURLResult => ({
  ok: true,
  resolvedUrl: 'https://h:44300',
  validated: false,
  resolution: 'convention',
  ...over,
});

describe('endpointStatusText', () => {
  it.each<[string, boolean, ResolveSystemURLResult | null, string | null]>([
    ['nothing known', false, null, null],
    [
      'resolving wins',
      true,
      result({ validated: true }),
      'Probing the endpoint (ADT well-known + reachable-port sweep)…',
    ],
    [
      'swept',
      false,
      result({ validated: true, swept: true, resolution: 'probe-sweep', version: '7.58' }),
      '✔ Endpoint auto-discovered by port probe: https://h:44300 (backend 7.58)',
    ],
    [
      'validated',
      false,
      result({ validated: true, resolution: 'well-known', version: '7.58' }),
      '✔ Endpoint validated via ADT well-known (backend 7.58): https://h:44300',
    ],
    [
      'validated, no version',
      false,
      result({ validated: true, resolution: 'icf' }),
      '✔ Endpoint validated via ADT icf: https://h:44300',
    ],
    [
      'reached',
      false,
      result({ reached: true }),
      '⚠ The server answered but serves no ADT validation endpoints, so the URL could not be validated — it will be used as entered.',
    ],
    [
      'a guess',
      false,
      result({}),
      "⚠ The URL could not be validated against the system's ADT well-known endpoint — it is an unvalidated guess. If the system sits behind a Web Dispatcher, paste its explicit URL (e.g. https://host:44312).",
    ],
  ])('%s', (_, resolving, resolution, text) => {
    expect(endpointStatusText(resolving, resolution)).toBe(text);
  });
});

describe('unvalidatedWarning', () => {
  const tail =
    '. If connect fails, go Back and paste the reachable Web Dispatcher / Fiori URL (e.g. https://host:44312).';
  it.each<[string, ResolveSystemURLResult | null, string, string | null]>([
    ['no resolution', null, 'https://h:44300', null],
    ['validated', result({ validated: true }), 'https://h:44300', null],
    ['no address', result({}), '', null],
    [
      'a convention guess',
      result({}),
      'https://h:44300',
      `The ADT URL https://h:44300 could not be validated against the system — it is a 443NN convention guess${tail}`,
    ],
    [
      'a reached entry',
      result({ resolution: 'operator', reached: true }),
      'https://wd:1',
      `The ADT URL https://wd:1 could not be validated against the system — it is a unvalidated entry (the server answered but serves no ADT validation endpoints)${tail}`,
    ],
  ])('%s', (_, resolution, url, text) => {
    expect(unvalidatedWarning(resolution, url)).toBe(text);
  });
});
