// The narration the engine gives while it resolves an endpoint or connects a system,
// delivered as "connect-progress" live events.
import type { ConnectProgressEvent } from '../api/streams/events';
import { emit, type FakeState } from './state';

type Step = Pick<ConnectProgressEvent, 'phase' | 'status' | 'message'>;

const SCRIPTS: Record<'resolve' | 'connect', Step[]> = {
  resolve: [
    { phase: 'resolve.start', status: 'start', message: 'Resolving the real SAP endpoint' },
    { phase: 'well-known.probe', status: 'start', message: 'Asking the server: probing the ADT well-known endpoint' },
    { phase: 'well-known.result', status: 'done', message: 'The server validated the endpoint (ADT 7.58)' },
    { phase: 'resolve.done', status: 'done', message: 'Endpoint ready' },
  ],
  connect: [
    { phase: 'connect.start', status: 'start', message: 'Connecting to the system' },
    { phase: 'discover.rescan', status: 'start', message: 'Re-reading the local SAP GUI landscape' },
    { phase: 'discover.match', status: 'done', message: 'Matched the system' },
    { phase: 'settings.save', status: 'done', message: 'System row saved' },
    {
      phase: 'engine.relaunch',
      status: 'start',
      message: 'Relaunching the engine with the saved connection profile (tov sidecar)',
    },
    { phase: 'readiness.probe', status: 'start', message: 'Verifying the SAP session (ADT VerifyConnection)' },
    { phase: 'readiness.result', status: 'done', message: 'SAP session verified — the ADT connection is live' },
    { phase: 'connect.done', status: 'done', message: 'Connected' },
  ],
};

/** Plays a script synchronously, in order; nothing happens without a run id. */
export function playConnectScript(state: FakeState, kind: 'resolve' | 'connect', runId: string | undefined): void {
  if (!runId) return;
  state.record.lastConnectProgressRun = { runId, kind };
  for (const step of SCRIPTS[kind]) {
    emit(state, { kind: 'connect-progress', connectProgress: { runId, ...step, atMs: Date.now() } });
  }
}

/** The address the endpoint probes run against. */
export function candidateAddress(req: { url?: string; host?: string; sysnr?: string }): string {
  const url = req.url?.trim() ?? '';
  if (url !== '') return url;
  const host = req.host?.trim() ?? '';
  if (host === '') return '';
  if (/^https?:\/\//i.test(host) || host.includes(':')) return `https://${host.replace(/^https?:\/\//i, '')}`;
  return `https://${host}:443${(req.sysnr || '00').padStart(2, '0')}`;
}
