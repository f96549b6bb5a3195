import { describe, expect, it } from 'vitest';
import type { FileSettings } from '../api/types/settings';
import { FakeBridgeClient } from './FakeBridgeClient';
import { SECRET_MASK } from './settingsSecrets';

const SECRET = 'top-secret-value-123';

interface SecretField {
  field: string;
  /** A document with one row `rowId` whose secret is `value`. */
  doc(value: string, rowId: string): FileSettings;
  read(doc: FileSettings): string | undefined;
}

const provider = (rowId: string) => ({ id: rowId, baseUrl: 'http://127.0.0.1:11434/v1', model: 'm' });

const SECRETS: SecretField[] = [
  {
    field: 'provider API key',
    doc: (v, id) => ({ providers: [{ ...provider(id), apiKey: v }] }),
    read: (d) => d.providers[0].apiKey,
  },
  {
    field: 'provider header matched by id',
    doc: (v, id) => ({ providers: [{ ...provider('p1'), customHeaders: [{ id, name: `X-${id}`, value: v }] }] }),
    read: (d) => d.providers[0].customHeaders?.[0].value,
  },
  {
    field: 'provider header matched by name',
    doc: (v, id) => ({ providers: [{ ...provider('p1'), customHeaders: [{ name: `X-${id}`, value: v }] }] }),
    read: (d) => d.providers[0].customHeaders?.[0].value,
  },
  {
    field: 'SAP password',
    doc: (v, id) => ({ providers: [], sap: { systems: [{ id, password: v }] } }),
    read: (d) => d.sap?.systems[0].password,
  },
  {
    field: 'SAP service key',
    doc: (v, id) => ({ providers: [], sap: { systems: [{ id, kind: 'abap-cloud', serviceKey: v }] } }),
    read: (d) => d.sap?.systems[0].serviceKey,
  },
  {
    field: 'connector token',
    doc: (v, id) => ({ providers: [], connectors: [{ id, kind: 'native', token: v }] }),
    read: (d) => d.connectors?.[0].token,
  },
  {
    field: 'web-search token',
    doc: (v, id) => ({ providers: [], webSearch: { providers: [{ id, type: 'tavily', token: v }] } }),
    read: (d) => d.webSearch?.providers[0].token,
  },
];

function stored(client: FakeBridgeClient): FileSettings {
  let saved: FileSettings | undefined;
  client.replaceSavedSettings((s) => (saved = s));
  return saved as FileSettings;
}

describe.each(SECRETS)('the $field', ({ doc, read }) => {
  it('reads as the mask once set, and a saved mask keeps it', async () => {
    const client = new FakeBridgeClient({ settings: { providers: [] } });
    const answers: unknown[] = [];
    const save = async (d: FileSettings) => {
      answers.push(await client.saveSettings(d));
      answers.push(await client.getSettings());
    };

    await save(doc(SECRET, 'r1'));
    expect(read(answers[0] as FileSettings)).toBe(SECRET_MASK);
    expect(read(answers[1] as FileSettings)).toBe(SECRET_MASK);

    await save(doc(SECRET_MASK, 'r1'));
    expect(read(answers[3] as FileSettings)).toBe(SECRET_MASK);
    expect(read(stored(client))).toBe(SECRET);

    await save(doc('x', 'r1'));
    expect(read(stored(client))).toBe('x');
    expect(read(answers[5] as FileSettings)).toBe(SECRET_MASK);

    for (const answer of answers) expect(JSON.stringify(answer)).not.toContain(SECRET);
  });

  it('saved as the mask on a new row reads empty', async () => {
    const client = new FakeBridgeClient({ settings: doc(SECRET, 'r1') });
    const answer = await client.saveSettings(doc(SECRET_MASK, 'r2'));
    expect(read(answer)).toBe('');
    expect(read(await client.getSettings())).toBe('');
  });

  it('stays empty when empty', async () => {
    const client = new FakeBridgeClient({ settings: doc('', 'r1') });
    expect(read(await client.getSettings())).toBe('');
  });
});

it('never hands out the secrets of the settings it was created with', async () => {
  const settings: FileSettings = {
    providers: [{ ...provider('p1'), apiKey: SECRET }],
    sap: { systems: [{ id: 's1', password: SECRET }] },
  };
  const client = new FakeBridgeClient({ settings });
  expect(JSON.stringify(await client.getSettings())).not.toContain(SECRET);
  const masked = await client.getSettings();
  masked.providers[0].apiKey = 'changed';
  expect(stored(client).providers[0].apiKey).toBe(SECRET);
  expect(settings.providers[0].apiKey).toBe(SECRET);
});
