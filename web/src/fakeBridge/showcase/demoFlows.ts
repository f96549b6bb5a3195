// The one published flow of the demo engine: the morning briefing of failed background jobs.
import type { FlowWireDef } from '../../api/types/flow';

export const DEMO_FLOW: FlowWireDef = {
  id: 'flow-failed-jobs',
  name: 'Failed Jobs Briefing',
  version: 1,
  nodes: [
    { id: 't', kind: 'schedule-trigger', config: { cron: '0 9 * * *', timezone: 'UTC' }, position: { x: 0, y: 0 } },
    {
      id: 'a',
      kind: 'ai',
      config: { text: 'Summarise cancelled/aborted jobs since the last run.', skillIDs: ['jobs-briefer'] },
      position: { x: 220, y: 0 },
    },
    {
      id: 'r',
      kind: 'visualization',
      config: { vizMode: 'generate', theme: 'orvia-light' },
      position: { x: 440, y: 0 },
    },
  ],
  edges: [
    { source: 't', target: 'a' },
    { source: 'a', target: 'r' },
  ],
};

export const DEMO_FLOW_OUTPUT = 'Demo run complete. The flow executed successfully (demo mode).';
export const DEMO_FLOW_CHAT_ID = 'demo-flow-chat';
