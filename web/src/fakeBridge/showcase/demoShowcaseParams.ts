// How the page's query parameters choose what the demo engine shows.
import { parseEmptySurfaces } from './demoEmpty';
import { buildDemoOverrides } from './demoShowcase';
import { FakeBridgeClient } from '..';
import type { FakeBridgeOptions } from '../options';
import type { ReadinessResponse } from '../../api/types/readiness';
import type { EngineState } from '../../api/types/state';

const CHOOSABLE_ENGINE_STATES: readonly EngineState[] = ['ready', 'unavailable', 'restarting', 'stopped'];

/** Readiness of a demo started with sap=empty. */
export const NO_SAP_SYSTEM_READINESS: ReadinessResponse = {
  overall: 'error',
  message: 'No SAP system connected.',
  checks: [
    {
      id: 'tov',
      label: 'Quarn',
      status: 'error',
      message: 'No SAP system connected. Select a system to start Quarn.',
      action: 'select-system',
    },
    { id: 'sap', label: 'SAP system', status: 'error', message: 'No SAP system connected.', action: 'select-system' },
    { id: 'llm', label: 'LLM provider', status: 'ready', message: 'LLM provider is ready.' },
  ],
};

export interface DemoSetup {
  options: FakeBridgeOptions;
  /** Once the demo engine exists, its saved settings lose every SAP system. */
  clearSAPSystems: boolean;
}

/** The demo options of a page address that carries `demo`. */
export function demoSetupFromQuery(params: URLSearchParams): DemoSetup {
  const options: FakeBridgeOptions = { ...buildDemoOverrides(), chatPaced: true };

  const engine = params.get('engine');
  const chosen = CHOOSABLE_ENGINE_STATES.find((state) => state === engine);
  if (chosen && chosen !== 'ready') options.engineState = chosen;

  // The demo always finds a smart-card driver.
  options.pkcs11Module = '/Library/OpenSC/lib/opensc-pkcs11.so';
  options.pkcs11ModuleSource = 'opensc';

  if (params.get('invite') === '1') options.chatInvite = true;

  const sapEmpty = params.get('sap') === 'empty';
  if (sapEmpty) options.readiness = NO_SAP_SYSTEM_READINESS;

  for (const surface of parseEmptySurfaces(params.get('empty'))) {
    if (surface === 'skills') options.skills = [];
    else if (surface === 'agents') options.agents = [];
    else if (surface === 'connectors') options.connectors = { ...options.connectors, list: [] };
  }

  return { options, clearSAPSystems: sapEmpty };
}

/** The demo engine of a page address that carries `demo`. */
export function createDemoClient(params: URLSearchParams): FakeBridgeClient {
  const { options, clearSAPSystems } = demoSetupFromQuery(params);
  const client = new FakeBridgeClient(options);
  if (clearSAPSystems) client.replaceSavedSettings((saved) => ({ ...saved, sap: { systems: [], activeId: '' } }));
  return client;
}
