// One keystroke in a large settings document: the dirty check alone, and the whole view's
// re-render. A frame is about 16 ms.
import { fireEvent, render, screen } from '@testing-library/react';
import { describe } from 'vitest';
import type { FileSettings } from '../api';
import { FakeBridgeClient } from '../fakeBridge';
import { benchInRounds } from '../testing/benchRounds';
import { documentDirty, dirtySections } from './model/dirty';
import { SettingsView } from './SettingsView';

function largeDocument(): FileSettings {
  return {
    providers: Array.from({ length: 50 }, (_, i) => ({
      id: `prov-${i}`,
      name: `Provider ${i}`,
      baseUrl: `https://llm-${i}.example.org/v1`,
      apiKey: '••••',
      model: 'model-a',
      models: Array.from({ length: 40 }, (_, m) => `model-${m}`),
      customHeaders: [{ id: `hdr-${i}`, name: 'x-team', value: '••••', secret: true }],
    })),
    activeProviderId: 'prov-0',
    sap: {
      systems: Array.from({ length: 500 }, (_, i) => ({
        id: `sys-${i}`,
        name: `SYS${i}`,
        url: `https://sap-${i}.example.org:44300`,
        client: '100',
        user: 'DEVELOPER',
        password: '••••',
        authMethod: 'password',
        language: 'EN',
      })),
    },
    connectors: Array.from({ length: 200 }, (_, i) => ({
      id: `conn-${i}`,
      name: `Connector ${i}`,
      kind: 'mcp' as const,
      type: 'mcp-http',
      baseUrl: `https://mcp-${i}.example.org`,
      token: '••••',
      params: { team: `t${i}` },
    })),
  };
}

describe('a keystroke in 500 systems, 200 connectors and 50 providers', async () => {
  const baseline = largeDocument();
  let draft = baseline;
  let n = 0;

  render(<SettingsView client={new FakeBridgeClient({ settings: largeDocument() })} onSaved={() => {}} />);
  const name = (await screen.findByRole('textbox', { name: 'Name' })) as HTMLInputElement;

  benchInRounds(
    'a keystroke in 500 systems, 200 connectors and 50 providers',
    {
      label: 'edit and re-render',
      run: () => {
        n += 1;
        fireEvent.change(name, { target: { value: `Provider ${n}` } });
      },
    },
    {
      label: 'dirty check',
      run: () => {
        n += 1;
        draft = { ...draft, providers: draft.providers.map((p, i) => (i === 0 ? { ...p, name: `Provider ${n}` } : p)) };
        dirtySections(draft, baseline);
        documentDirty(draft, baseline);
      },
    },
  );
});
