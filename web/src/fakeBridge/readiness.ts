import type { ReadinessResponse } from '../api/types/readiness';
import type { EngineState } from '../api/types/state';

const LLM_READY = { id: 'llm', label: 'LLM provider', status: 'ready', message: 'LLM provider is ready.' } as const;

/** The readiness the demo engine reports for its engine state. */
export function deriveReadiness(state: EngineState): ReadinessResponse {
  if (state !== 'ready' && state !== 'cold') {
    const message = `Quarn is ${state}.`;
    return {
      overall: 'error',
      message,
      checks: [
        { id: 'tov', label: 'Quarn', status: 'error', message, action: 'retry' },
        {
          id: 'sap',
          label: 'SAP system',
          status: 'error',
          message: 'SAP check skipped because Quarn is unavailable.',
          action: 'retry',
        },
        { ...LLM_READY },
      ],
    };
  }
  return {
    overall: 'ready',
    message: 'Engine ready',
    checks: [
      { id: 'tov', label: 'Quarn', status: 'ready', message: 'Quarn is running.' },
      { id: 'sap', label: 'SAP system', status: 'ready', message: 'SAP system is reachable.' },
      { ...LLM_READY },
    ],
  };
}
