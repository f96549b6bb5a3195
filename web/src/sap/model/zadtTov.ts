// The ZADT_TOV add-on installation of one system: probe, confirmation, install, result.
import type { SAPSystem, ZadtTovInstallResult, ZadtTovStatus } from '../../api';

export type ZadtTovPhase = 'checking' | 'confirm' | 'installing' | 'done' | 'error';

export interface ZadtTovInstall {
  /** Tags the answers of one start; answers of another are dropped. */
  startId: number;
  systemId: string;
  label: string;
  phase: ZadtTovPhase;
  status?: ZadtTovStatus;
  result?: ZadtTovInstallResult;
  error?: string;
}

export function installLabel(row: SAPSystem): string {
  return row.name || row.url || row.id;
}

export type ZadtTovAction =
  | { type: 'start'; startId: number; row: SAPSystem }
  | { type: 'probed'; startId: number; status: ZadtTovStatus }
  | { type: 'confirm' }
  | { type: 'installed'; startId: number; result: ZadtTovInstallResult }
  | { type: 'failed'; startId: number; error: string }
  | { type: 'close' };

export function zadtTovReducer(state: ZadtTovInstall | null, action: ZadtTovAction): ZadtTovInstall | null {
  if (action.type === 'start')
    return { startId: action.startId, systemId: action.row.id, label: installLabel(action.row), phase: 'checking' };
  if (action.type === 'close') return null;
  if (!state) return null;
  if (action.type === 'confirm') return state.phase === 'confirm' ? { ...state, phase: 'installing' } : state;
  if (action.startId !== state.startId) return state;
  switch (action.type) {
    case 'probed':
      return state.phase === 'checking' ? { ...state, phase: 'confirm', status: action.status } : state;
    case 'installed':
      return state.phase === 'installing' ? { ...state, phase: 'done', result: action.result } : state;
    case 'failed':
      return state.phase === 'checking' || state.phase === 'installing'
        ? { ...state, phase: 'error', error: action.error }
        : state;
  }
}

/** The git service is skipped exactly when the probe found no abapGit. */
export function skipGitService(status: ZadtTovStatus | undefined): boolean {
  return status?.hasAbapGit === false;
}

export function updatingNote(status: ZadtTovStatus | undefined): string {
  const n = status?.existingObjects?.length ?? 0;
  return n > 0 ? ` (updating ${n} existing object(s))` : '';
}

export function deployedLine(result: ZadtTovInstallResult): string {
  if (!result.ok) return 'Deployment partially failed — see the failures below.';
  const skipped = result.skipped?.length ?? 0;
  return `Deployed ${result.deployed?.length ?? 0} object(s)${skipped > 0 ? `, skipped ${skipped}` : ''}.`;
}
