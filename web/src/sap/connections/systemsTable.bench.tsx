// One keystroke in the search of a table of 1,000 systems: the filter alone, and the section's
// re-render. A frame is about 16 ms.
import { fireEvent, render, screen } from '@testing-library/react';
import { describe } from 'vitest';
import type { SAPSystem } from '../../api';
import { FakeBridgeClient } from '../../fakeBridge';
import { SettingsView } from '../../settings/views';
import { benchInRounds } from '../../testing/benchRounds';
import { tablePage, visibleSystems } from '../model/systemsTable';
import { SAP_SETTINGS_PANELS } from './settingsPanels';

const SYSTEMS: SAPSystem[] = Array.from({ length: 1000 }, (_, i) => ({
  id: `sys-${i}`,
  name: `SYS${i}`,
  url: `https://sap-${i}.example.org:44300`,
  endpoint: `sap-${i}.example.org:00`,
  client: String(100 + (i % 900)),
  user: 'DEVELOPER',
  language: 'EN',
  active: i % 3 !== 0,
}));

describe('a keystroke in the search of 1,000 systems', async () => {
  let n = 0;
  const client = new FakeBridgeClient({
    systems: [],
    settings: {
      providers: [{ id: 'p', name: 'P', providerType: 'openai', baseUrl: 'https://llm', apiKey: '', model: 'm' }],
      sap: { systems: SYSTEMS, activeId: 'sys-0' },
    },
  });
  render(
    <SettingsView
      client={client}
      onSaved={() => {}}
      section="sap"
      setSection={() => {}}
      panels={SAP_SETTINGS_PANELS}
    />,
  );
  const search = await screen.findByRole('searchbox', { name: 'Search systems' });

  benchInRounds(
    'a keystroke in the search of 1,000 systems',
    {
      label: 'type and re-render',
      run: () => {
        n += 1;
        fireEvent.change(search, { target: { value: `sys${n % 1000}` } });
      },
    },
    {
      label: 'filter and page',
      run: () => {
        n += 1;
        tablePage(visibleSystems(SYSTEMS, n % 2 === 0, `sys${n % 1000}`), 1);
      },
    },
  );
});
