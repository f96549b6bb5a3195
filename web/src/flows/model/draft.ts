import type { Definition } from './flow';
import { LAYOUT_GAP_X } from './edit';

/** The starter chain a new flow opens with: a valid trigger → AI → visualization. */
export function newFlowDraft(id: string): Definition {
  return {
    id,
    name: 'New Flow',
    version: 1,
    nodes: [
      { id: 't', kind: 'schedule-trigger', config: { cron: '0 9 * * *', timezone: 'UTC' }, position: { x: 0, y: 0 } },
      { id: 'a', kind: 'ai', config: { text: '' }, position: { x: LAYOUT_GAP_X, y: 0 } },
      {
        id: 'v',
        kind: 'visualization',
        config: { vizMode: 'generate', theme: 'orvia-light' },
        position: { x: 2 * LAYOUT_GAP_X, y: 0 },
      },
    ],
    edges: [
      { source: 't', target: 'a' },
      { source: 'a', target: 'v' },
    ],
  };
}

/** "flow-" and six random lowercase hex digits. */
export function newFlowID(random: (bytes: Uint8Array) => Uint8Array = (b) => crypto.getRandomValues(b)): string {
  const bytes = random(new Uint8Array(3));
  return `flow-${Array.from(bytes, (byte) => byte.toString(16).padStart(2, '0')).join('')}`;
}
