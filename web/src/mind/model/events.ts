// How a captured event reads in a session's timeline.
import type { MindEvent, MindSession } from '../../api';

const LABELS: Readonly<Record<string, string>> = {
  chat_user: 'You',
  chat_assistant: 'Assistant',
  tool_call: 'Tool',
  tool_result: 'Result',
  incident_finding: 'Finding',
  session_start: 'Start',
  session_end: 'End',
  done: 'Done',
  sap_payload: 'SAP',
};

export function eventLabel(type: string): string {
  return Object.hasOwn(LABELS, type) ? LABELS[type] : type;
}

/** The first of: the text, the tool with its arguments, the finding, the outcome; else nothing. */
export function eventText(event: Pick<MindEvent, 'payload'>): string {
  const payload = event.payload ?? {};
  if (typeof payload.text === 'string') return payload.text;
  if (typeof payload.toolName === 'string') {
    return payload.args === undefined ? payload.toolName : `${payload.toolName} ${JSON.stringify(payload.args)}`;
  }
  if (typeof payload.finding === 'string') return payload.finding;
  if (typeof payload.ok === 'boolean') return payload.ok ? 'ok' : 'failed';
  return '';
}

export function eventCountText(count: number): string {
  return `${count} ${count === 1 ? 'event' : 'events'}`;
}

export function sessionTitle(session: Pick<MindSession, 'id' | 'title'>): string {
  return session.title || session.id;
}
