// The start screen of a chat without turns: who greets, what it says and which prompts it offers.
import type { Agent, Skill } from '../../api';
import type { IconName } from '../../ui';

export interface Starter {
  category: string;
  /** A specialist's starters carry its emoji instead. */
  icon?: IconName;
  emoji?: string;
  text: string;
}

export const CONNECT_STARTERS: readonly Starter[] = [
  { category: 'Start', icon: 'plug', text: 'How do I connect an SAP system?' },
  { category: 'Inspect', icon: 'inspect', text: 'Show me the company codes and their details' },
  { category: 'Code', icon: 'developer', text: 'Review ZCL_DEMO_CLASS for code quality' },
  { category: 'System', icon: 'system-on', text: 'Get the system info once I connect' },
];

export const SYSTEM_STARTERS: readonly Starter[] = [
  { category: 'Inspect', icon: 'inspect', text: 'Show me the company codes and their details' },
  { category: 'Code', icon: 'developer', text: 'Review ZCL_DEMO_CLASS for code quality' },
  { category: 'Config', icon: 'tools', text: 'What customizing drives pricing procedure determination?' },
  { category: 'System', icon: 'system-on', text: 'Get the system info' },
];

export const PROJECT_STARTERS: readonly Starter[] = [
  { category: 'Spec', icon: 'build', text: 'Draft the project overview' },
  { category: 'Spec', icon: 'plan', text: 'List the requirements' },
  { category: 'Build', icon: 'developer', text: 'Scaffold the first object' },
  { category: 'Review', icon: 'inspect', text: 'What’s still undefined?' },
];

export interface ChatStartInput {
  skill?: Skill | null;
  agent?: Agent | null;
  /** Empty when no system is attached. */
  systemLabel: string;
  /** Empty when no project is linked. */
  projectId: string;
}

export interface Specialist {
  kind: 'agent' | 'skill';
  title: string;
  icon: string;
  description: string;
  starters: readonly string[];
}

export interface ChatStartContent {
  specialist?: Specialist;
  heading: string;
  body: string;
  /** The first is the primary one. */
  starters: readonly Starter[];
}

const SPECIALIST_STARTER_LIMIT = 4;

function specialistOf({ agent, skill }: ChatStartInput): Specialist | undefined {
  const pick = agent
    ? { kind: 'agent' as const, record: agent }
    : skill
      ? { kind: 'skill' as const, record: skill }
      : null;
  if (!pick) return undefined;
  const { title, icon, description, starters } = pick.record;
  return { kind: pick.kind, title, icon, description, starters: starters ?? [] };
}

/** The specialist first, then a linked project, then an attached system, else the connect prompt. */
export function chatStartContent(input: ChatStartInput): ChatStartContent {
  const specialist = specialistOf(input);
  if (specialist) {
    const category = specialist.kind === 'agent' ? 'Agent' : 'Skill';
    return {
      specialist,
      heading: `${specialist.title} is ready.`,
      body: specialist.description,
      starters: specialist.starters
        .slice(0, SPECIALIST_STARTER_LIMIT)
        .map((text) => ({ category, emoji: specialist.icon, text })),
    };
  }
  if (input.projectId) {
    return {
      heading: 'Continue defining the ABAP project.',
      body: 'Tell me what to change and I’ll keep the spec and the code in step.',
      starters: PROJECT_STARTERS,
    };
  }
  if (input.systemLabel) {
    return {
      heading: `What would you like to inspect in ${input.systemLabel}?`,
      body: 'Ask me to inspect an object, map change impact, assess invoice fraud risk, or review ABAP code.',
      starters: SYSTEM_STARTERS,
    };
  }
  return {
    heading: 'Connect a system to start exploring SAP.',
    body: 'Attach a system from the composer to inspect objects, map impact, and review ABAP code.',
    starters: CONNECT_STARTERS,
  };
}

export const TWO_COLUMN_MIN_WIDTH = 640;
