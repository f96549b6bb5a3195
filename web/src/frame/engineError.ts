import type { EngineState } from '../api';

/** Engine states that draw the engine error banner; "cold" is a healthy engine still warming up. */
export function isEngineDown(state: EngineState): boolean {
  return state === 'unavailable' || state === 'restarting' || state === 'stopped';
}

export interface EngineErrorInput {
  state: EngineState;
  startupError: string;
  /** The tool-server path the engine tried to start; "" when unknown. */
  sidecarBinary: string;
}

const BUILD_HINT = 'Build the tov executable or put it on the search path, then restart orvia.';

/** Why the SAP tools are unavailable, in words for the engine error banner. First rule wins. */
export function explainEngineError({ state, startupError, sidecarBinary }: EngineErrorInput): string {
  if (state === 'restarting') return 'The engine is restarting after a crash — retry shortly.';
  if (state === 'stopped') return 'The engine has been shut down.';
  const lower = startupError.toLowerCase();
  if (lower.includes('empty') || lower.includes('not found') || lower.includes('no such file')) {
    const where = sidecarBinary ? ` (looked for ${sidecarBinary})` : '';
    return `The Quarn engine binary could not be found${where}. ${BUILD_HINT}`;
  }
  if (lower.includes('sap url') || lower.includes('authentication required')) {
    return 'The Quarn engine started but needs an SAP connection. Set the SAP URL, user, and password in Settings.';
  }
  if (lower.includes('handshake')) return `The Quarn engine launched but the MCP handshake failed: ${startupError}`;
  if (startupError !== '') return startupError;
  return 'The Quarn engine is not running. Configure the SAP connection in Settings, then restart.';
}
