// How each node kind looks and connects on the canvas.
import type { NodeConfig, NodeKind } from './flow';

export const KIND_LABEL: Readonly<Record<NodeKind, string>> = {
  'schedule-trigger': 'Schedule Trigger',
  ai: 'AI',
  landscape: 'Landscape',
  visualization: 'Visualization',
};

/** Names of the shared icon set. */
export const KIND_ICON = {
  'schedule-trigger': 'system-on',
  ai: 'agents',
  landscape: 'plan',
  visualization: 'dashboard',
} as const satisfies Readonly<Record<NodeKind, string>>;

/** The kind's label; a kind the interface does not know is shown by its own name. */
export function kindLabel(kind: string): string {
  return (KIND_LABEL as Readonly<Record<string, string>>)[kind] ?? kind;
}

export function kindIcon(kind: string): (typeof KIND_ICON)[NodeKind] | 'flow' {
  return (KIND_ICON as Readonly<Record<string, (typeof KIND_ICON)[NodeKind]>>)[kind] ?? 'flow';
}

export const ID_PREFIX: Readonly<Record<NodeKind, string>> = {
  'schedule-trigger': 'trigger-',
  ai: 'ai-',
  landscape: 'landscape-',
  visualization: 'viz-',
};

/** The kind has an "out" handle and a "+" after it. */
export function hasSource(kind: string): boolean {
  return kind === 'schedule-trigger' || kind === 'ai' || kind === 'landscape';
}

/** The kind has an "in" handle. */
export function hasTarget(kind: string): boolean {
  return kind === 'ai' || kind === 'landscape' || kind === 'visualization';
}

const SUBTITLE_MAX = 48;
const SUBTITLE_CUT = 47;

export function nodeSubtitle(kind: NodeKind, config: NodeConfig): string {
  switch (kind) {
    case 'schedule-trigger':
      return config.cron?.trim() || '(no schedule)';
    case 'ai': {
      const text = config.text?.trim() ?? '';
      if (text === '') return '(no prompt)';
      const line = text.split('\n')[0];
      return line.length > SUBTITLE_MAX ? `${line.slice(0, SUBTITLE_CUT)}…` : line;
    }
    case 'landscape':
      return config.catalogID?.trim() || '(no scope)';
    case 'visualization':
      return config.vizMode?.trim() || 'generate';
    default:
      return '';
  }
}
