// The chat turn stream. ProductClient's `chat` is `chatStream(ctx, req, onEvent, signal)`.

import { readErrorBody, sendRaw, type RequestContext } from '../core/request';
import type { ChatRequest } from '../types/chat';
import { check, parseEventData } from './checkEvent';
import { chatEventSchemas } from './eventSchemas';
import { CHAT_EVENT_KINDS, CHAT_TERMINAL_KINDS, type ChatEvent, type ChatEventKind } from './events';
import { frameFields, readFrames } from './sse';

export const CHAT_UNFINISHED_MESSAGE = 'chat: stream ended before the reply finished';

/** The failure of a reply whose engine sent an event the turn cannot do without in a wrong shape. */
export function invalidChatEventMessage(kind: string): string {
  return `chat: invalid ${kind} event`;
}

/** Events a turn cannot go on without: those that end it, and the pause that waits for an answer. */
const TURN_NEEDS: ReadonlySet<string> = new Set([...CHAT_TERMINAL_KINDS, 'budget_pause']);

function isKnownKind(kind: string): kind is ChatEventKind {
  return Object.hasOwn(chatEventSchemas, kind);
}

/** A frame's data record with its kind. */
type Frame = { kind: unknown } & Record<string, unknown>;

/** A frame whose data was past the client's limits, by its event name and why. */
class Refused {
  constructor(
    readonly kind: string,
    readonly why: string,
  ) {}
}

/**
 * The event as its kind's schema reads it. One of the wrong shape is dropped with a console
 * warning, or, when the turn cannot go on without it, ends the reply with a failure. A kind this
 * interface does not know is passed on as it came: the folding leaves it alone.
 */
function checkedEvent(event: Frame | Refused): ChatEvent | undefined {
  if (event instanceof Refused) return invalid(event.kind, event.why);
  const { kind } = event;
  if (typeof kind !== 'string') {
    console.warn(`chat: invalid event dropped (kind: expected string)`);
    return undefined;
  }
  if (!isKnownKind(kind)) return event as ChatEvent;
  const checked = check(chatEventSchemas[kind], event);
  return checked.ok ? checked.value : invalid(kind, checked.why);
}

/** Nothing to pass on; a reply without an event its turn needs fails. */
function invalid(kind: string, why: string): undefined {
  if (TURN_NEEDS.has(kind)) throw new Error(invalidChatEventMessage(kind));
  console.warn(`${invalidChatEventMessage(kind)} dropped (${why})`);
  return undefined;
}

/**
 * The kinds by name. An event names its kind with this very string, the one the code compares it
 * with, so each comparison of kinds on the way (effects, folding, the end of a turn) is decided by
 * identity instead of by reading both strings.
 */
const KIND_NAMES = new Map<string, string>(CHAT_EVENT_KINDS.map((kind) => [kind, kind]));

/**
 * One chat frame to its event: the data record with `kind` set to the event name, unless the data
 * has its own. `known` is the name of an earlier frame, which like frames then share.
 */
function parseSSEFrame(text: string, start: number, end: number, known?: string): Frame | Refused | undefined {
  const fields = frameFields(text, start, end, known);
  if (fields.data === undefined) return undefined;
  const event = fields.event === known ? known : (KIND_NAMES.get(fields.event) ?? fields.event);
  const parsed = parseEventData(fields.data);
  if (!parsed.ok) return parsed.refused === undefined ? undefined : new Refused(event, parsed.refused);
  const data = parsed.value;
  // Only a record carries fields; other JSON values give the bare event. The record is fresh from
  // the parse, so it takes the event name itself unless it has its own `kind`.
  if (data === null || typeof data !== 'object' || Array.isArray(data)) return { kind: event };
  const record = data as Frame;
  if (record.kind === undefined) record.kind = event;
  return record;
}

/**
 * Reads a chat event stream, delivering each event at once. Completes with the text
 * of the last "done" event, or the empty text when there was none or an "error" came after it.
 * A stream that stops before any terminal event rejects, so the turn cannot stay
 * pending for ever.
 */
export async function consumeSSE(
  body: ReadableStream<Uint8Array>,
  onEvent: (event: ChatEvent) => void,
  signal?: AbortSignal,
): Promise<string> {
  let text = '';
  let finished = false;
  let lastKind: string | undefined;
  await readFrames(
    body,
    (frameText, start, end) => {
      const frame = parseSSEFrame(frameText, start, end, lastKind);
      if (!frame) return;
      if (typeof frame.kind === 'string') lastKind = frame.kind;
      const event = checkedEvent(frame);
      if (!event) return;
      onEvent(event);
      if (!CHAT_TERMINAL_KINDS.has(event.kind)) return;
      finished = true;
      // A pause for a plan, an invitation or a graph result keeps the text of an earlier "done".
      if (event.kind === 'done') text = event.text;
      else if (event.kind === 'error') text = '';
    },
    signal,
  );
  if (!finished) throw new Error(CHAT_UNFINISHED_MESSAGE);
  return text;
}

function nonEmptyString(value: unknown): string | undefined {
  return typeof value === 'string' && value !== '' ? value : undefined;
}

export async function chatStream(
  ctx: RequestContext,
  req: ChatRequest,
  onEvent: (event: ChatEvent) => void,
  signal?: AbortSignal,
): Promise<string> {
  const res = await sendRaw(ctx, {
    method: 'POST',
    path: '/api/chat',
    json: req,
    signal,
    label: 'chat',
    rule: 'status',
  });
  const contentType = res.headers.get('Content-Type') ?? '';
  if (!contentType.includes('text/event-stream')) {
    // Not a stream, whatever the status: the engine's answer when no model provider is configured.
    const answer = (await readErrorBody(res)) as { ok?: unknown; error?: unknown } | null;
    if (answer !== null && typeof answer === 'object' && answer.ok === false) {
      onEvent({ kind: 'error', err: nonEmptyString(answer.error) ?? 'chat unavailable' });
      return '';
    }
    throw new Error(`chat: unexpected content-type ${contentType}`);
  }
  if (!res.body) throw new Error('chat: no response stream');
  return consumeSSE(res.body, onEvent, signal);
}
