// The server-sent-event frame reader shared by the chat, install and run streams.
// A frame ends only at two line feeds in a row; the engine writes bare line feeds,
// so carriage-return framing is never recognised.

import { parsedOrDropped } from './checkEvent';

const FRAME_END = '\n\n';

export interface ParsedFrame {
  event: string;
  data: unknown;
}

/** A frame as it lies in the reader's buffer: the text between `start` and `end`. */
export type FrameHandler = (text: string, start: number, end: number) => void;

/**
 * Reads a byte stream and hands each complete frame to `onFrame`, in order, as soon as
 * its closing empty line arrives. Text after the last frame is dropped. With a signal,
 * an abort cancels the reading and rejects with the abort reason.
 */
export async function readFrames(
  body: ReadableStream<Uint8Array>,
  onFrame: FrameHandler,
  signal?: AbortSignal,
): Promise<void> {
  const reader = body.getReader();
  const decoder = new TextDecoder('utf-8');
  // An unfinished frame in the pieces it arrived in, joined once when its end arrives, so a long
  // frame is not copied again with every chunk.
  const unfinished: string[] = [];
  let finished = false;
  const cancel = () => {
    reader.cancel().catch(() => {});
  };
  signal?.addEventListener('abort', cancel);
  try {
    signal?.throwIfAborted();
    for (;;) {
      const { done, value } = await reader.read();
      signal?.throwIfAborted();
      if (done) {
        finished = true;
        return;
      }
      const decoded = decoder.decode(value, STREAMING);
      if (decoded === '') continue;
      let start = 0;
      if (unfinished.length > 0) {
        // A frame carried over from earlier chunks ends at its first empty line, which may begin
        // in the part before.
        const split = unfinished[unfinished.length - 1].endsWith('\n') && decoded.startsWith('\n');
        const end = split ? 0 : decoded.indexOf(FRAME_END);
        if (end < 0) {
          unfinished.push(decoded);
          continue;
        }
        const carried = unfinished.join('');
        unfinished.length = 0;
        if (split) onFrame(carried, 0, carried.length - 1);
        else {
          const frame = carried + decoded.slice(0, end);
          onFrame(frame, 0, frame.length);
        }
        start = split ? 1 : end + FRAME_END.length;
      }
      // The frames that lie wholly in this text are read where they lie.
      for (let end = decoded.indexOf(FRAME_END, start); end >= 0; end = decoded.indexOf(FRAME_END, start)) {
        onFrame(decoded, start, end);
        start = end + FRAME_END.length;
      }
      if (start < decoded.length) unfinished.push(start === 0 ? decoded : decoded.slice(start));
    }
  } finally {
    signal?.removeEventListener('abort', cancel);
    if (!finished) cancel();
  }
}

const STREAMING: TextDecodeOptions = { stream: true };

/**
 * Event name and data of the frame between `start` and `end`: the data lines joined with a
 * line feed, `undefined` for a frame without data. The lines are read where they lie. A frame
 * that names `known` (a name met before) gets that very string, so like frames share one.
 */
export function frameFields(
  text: string,
  start = 0,
  end = text.length,
  known?: string,
): { event: string; data?: string } {
  let event = 'message';
  let data: string | undefined;
  let line = start;
  // Most frames repeat the name of the frame before, in the form the engine writes: that first
  // line is matched whole, without looking for its end.
  if (known !== undefined) {
    const nameEnd = start + NAME_LINE.length + known.length;
    if (
      nameEnd <= end &&
      text.charCodeAt(nameEnd) === LINE_FEED &&
      text.startsWith(NAME_LINE, start) &&
      text.startsWith(known, start + NAME_LINE.length)
    ) {
      event = known;
      line = nameEnd + 1;
    }
  }
  while (line <= end) {
    let lineEnd = text.indexOf('\n', line);
    if (lineEnd < 0 || lineEnd > end) lineEnd = end;
    // The first letter rules out the other field at once.
    const first = text.charCodeAt(line);
    if (first === LETTER_E && text.startsWith('event:', line)) {
      event = eventName(text, line + 'event:'.length, lineEnd, known);
    } else if (first === LETTER_D && text.startsWith('data:', line)) {
      const value = trimmed(text, line + 'data:'.length, lineEnd);
      data = data === undefined ? value : `${data}\n${value}`;
    }
    line = lineEnd + 1;
  }
  return { event, data };
}

const NAME_LINE = 'event: ';
const LINE_FEED = 0x0a;
const LETTER_E = 0x65;
const LETTER_D = 0x64;

function eventName(text: string, start: number, end: number, known: string | undefined): string {
  const from = text.charCodeAt(start) === 0x20 ? start + 1 : start;
  if (known !== undefined && end - from === known.length && text.startsWith(known, from)) return known;
  return trimmed(text, start, end);
}

/** `text.slice(start, end).trim()`, without the second copy in the usual case of one leading blank. */
function trimmed(text: string, start: number, end: number): string {
  const from = text.charCodeAt(start) === 0x20 ? start + 1 : start;
  if (from < end && bare(text.charCodeAt(from)) && bare(text.charCodeAt(end - 1))) return text.slice(from, end);
  return text.slice(start, end).trim();
}

/** White space is at most U+0020 or at least U+00A0; a character between needs no trimming. */
function bare(code: number): boolean {
  return code > 0x20 && code < 0xa0;
}

const dropped = (event: string) => `event stream: ${event} frame`;

/**
 * One frame's text to its event name and parsed data; nothing without data, with data that is
 * not JSON, or with data past the client's limits (that one logged).
 */
export function parseOCRFrame(text: string, start = 0, end = text.length): ParsedFrame | undefined {
  const { event, data } = frameFields(text, start, end);
  if (data === undefined) return undefined;
  const parsed = parsedOrDropped(data, dropped(event));
  return parsed ? { event, data: parsed.value } : undefined;
}

/**
 * The runtime installer's narrower form: the first line beginning exactly "event: "
 * and the first beginning exactly "data: ", whose rest alone is the data.
 */
export function parseStrictFrame(text: string): ParsedFrame | undefined {
  const lines = text.split('\n');
  const eventLine = lines.find((line) => line.startsWith('event: '));
  const dataLine = lines.find((line) => line.startsWith('data: '));
  if (eventLine === undefined || dataLine === undefined) return undefined;
  const event = eventLine.slice('event: '.length).trim();
  const parsed = parsedOrDropped(dataLine.slice('data: '.length), dropped(event));
  return parsed ? { event, data: parsed.value } : undefined;
}

/** Reads a byte stream and calls `onFrame` with the name and data of each frame `parseOCRFrame` accepts. */
export function consumeCodingRunSSE(
  body: ReadableStream<Uint8Array>,
  onFrame: (event: string, data: unknown) => void,
  signal?: AbortSignal,
): Promise<void> {
  return readFrames(
    body,
    (text, start, end) => {
      const frame = parseOCRFrame(text, start, end);
      if (frame) onFrame(frame.event, frame.data);
    },
    signal,
  );
}
