// The demo engine's log ring, login log, bug report, feedback and hosted sign-in.
import type { DebugClient } from '../api/surfaces/debug';
import type { ProductClient } from '../api/surfaces/product';
import type { ProfileClient } from '../api/surfaces/profile';
import type { BugReportSummary } from '../api/types/support';
import { DEMO_IDENTITY, DEMO_PERSONA_ID, LOGIN_LOG_PATH, LOGIN_LOG_TAIL } from './builtinData';
import { copy, throwIfAborted } from './copy';
import { LOG_RING_CAPACITY } from './logRing';
import type { FakeState } from './state';

const EPOCH = new Date(0).toISOString();
const BUG_REPORT_DEFAULT_LIMIT = 500;

type Support = DebugClient & ProfileClient & Pick<ProductClient, 'createBugReport' | 'submitFeedback'>;

export function createFakeSupport(state: FakeState): Support {
  const { options, logs } = state;
  return {
    async getLogs(filters = {}) {
      const history = {
        entries: logs.filter(filters),
        count: logs.size,
        capacity: LOG_RING_CAPACITY,
        dropped: 0,
      };
      return {
        ...history,
        ...(filters.level !== undefined && { level: filters.level }),
        ...(filters.src !== undefined && { src: filters.src }),
      };
    },

    async postLogs(entries) {
      for (const entry of entries) logs.push({ ...entry, src: 'frontend' });
    },

    streamLogs(onEntry, onHistory) {
      try {
        onHistory?.(logs.filter());
      } catch (err) {
        console.error('demo engine: a log history subscriber failed', err);
      }
      return logs.subscribe(onEntry);
    },

    async getLoginLog() {
      return { path: LOGIN_LOG_PATH, sizeBytes: LOGIN_LOG_TAIL.length, tail: LOGIN_LOG_TAIL };
    },

    async createBugReport(req, signal) {
      throwIfAborted(signal);
      const included = logs.filter({ limit: req.limit || BUG_REPORT_DEFAULT_LIMIT });
      const countOf = (level: string) =>
        included.filter((e) => e.level === level).reduce((sum, e) => sum + (e.count ?? 1), 0);
      const summary: BugReportSummary = {};
      for (const key of ['summary', 'steps', 'expected', 'actual'] as const) {
        if (req[key] !== undefined) summary[key] = req[key];
      }
      return {
        reportId: 'bug-demo-1',
        generatedAt: EPOCH,
        app: { version: 'demo', os: 'browser', arch: 'test' },
        engine: {
          state: state.engineState,
          personaId: DEMO_PERSONA_ID,
          safetyLabel: 'guarded-write',
          workspaceId: options.workspace?.id ?? 'ws-demo',
          connectedSystemCount: options.workspace?.systems?.length ?? 0,
          sidecarBinary: 'tov',
        },
        summary,
        logs: included,
        stats: {
          totalLogs: logs.size,
          includedLogs: included.length,
          droppedLogs: 0,
          errorCount: countOf('error'),
          warnCount: countOf('warn'),
          redactionCount: 0,
        },
        redactions: [],
        manifest: { schemaVersion: '1', source: 'fake-log-ring', generatedAt: EPOCH },
      };
    },

    async submitFeedback(_req, signal) {
      throwIfAborted(signal);
      return {
        feedbackId: 'fb-demo-1',
        submittedAt: EPOCH,
        delivered: false,
        localPath: '/demo/.local/feedback/fb-demo-1.json',
        redactions: [],
      };
    },

    async profileCapabilities() {
      return copy(options.profile?.capabilities ?? { firebase: { enabled: false }, feedback: { cloud: false } });
    },

    async profileSync() {
      if (options.profile?.error) throw options.profile.error;
      return copy(options.profile?.syncResponse ?? { identity: DEMO_IDENTITY });
    },
  };
}
