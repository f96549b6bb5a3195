// The server-sent-event frame reader shared by the chat, install and run streams.
// A frame ends only at two line feeds in a row; the engine writes bare line feeds,
// so carriage-return framing is never recognised.

const FRAME_END = '\n\n';

export interface ParsedFrame {
  event: string;
  data: unknown;
}

/**
 * Reads a byte stream and hands each complete frame's text to `onFrame`, in order,
 * as soon as its closing empty line arrives. Text after the last frame is dropped.
 * With a signal, an abort cancels the reading and rejects with the abort reason.
 */
export async function readFrames(
  body: ReadableStream<Uint8Array>,
  onFrame: (text: string) => void,
  signal?: AbortSignal,
): Promise<void> {
  const reader = body.getReader();
  const decoder = new TextDecoder('utf-8');
  let buffer = '';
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
      // Frames are cut out where they lie; the buffer keeps only what follows the last one, and
      // text already searched is not searched again.
      const searched = Math.max(0, buffer.length - (FRAME_END.length - 1));
      buffer += decoder.decode(value, { stream: true });
      let start = 0;
      for (let end = buffer.indexOf(FRAME_END, searched); end >= 0; end = buffer.indexOf(FRAME_END, start)) {
        onFrame(buffer.slice(start, end));
        start = end + FRAME_END.length;
      }
      if (start > 0) buffer = buffer.slice(start);
    }
  } finally {
    signal?.removeEventListener('abort', cancel);
    if (!finished) cancel();
  }
}

/** Event name and data lines of one frame; `dataLines` is empty for a frame without data. */
export function frameFields(text: string): { event: string; dataLines: string[] } {
  let event = 'message';
  const dataLines: string[] = [];
  // Line by line in place, without splitting the frame into an array of lines first.
  for (let line = 0; line <= text.length;) {
    let end = text.indexOf('\n', line);
    if (end < 0) end = text.length;
    if (text.startsWith('event:', line)) event = trimmed(text, line + 'event:'.length, end);
    else if (text.startsWith('data:', line)) dataLines.push(trimmed(text, line + 'data:'.length, end));
    line = end + 1;
  }
  return { event, dataLines };
}

/** `text.slice(start, end).trim()`, without the second copy in the usual case of one leading blank. */
function trimmed(text: string, start: number, end: number): string {
  const from = text.charCodeAt(start) === 0x20 ? start + 1 : start;
  // White space is at most U+0020 or at least U+00A0; anything between needs no trimming.
  const bare = (code: number) => code > 0x20 && code < 0xa0;
  if (from < end && bare(text.charCodeAt(from)) && bare(text.charCodeAt(end - 1))) return text.slice(from, end);
  return text.slice(start, end).trim();
}

function parseJSON(text: string): { ok: true; value: unknown } | { ok: false } {
  try {
    return { ok: true, value: JSON.parse(text) as unknown };
  } catch {
    return { ok: false };
  }
}

/** One frame's text to its event name and parsed data; nothing without data or with data that is not JSON. */
export function parseOCRFrame(text: string): ParsedFrame | undefined {
  const { event, dataLines } = frameFields(text);
  if (dataLines.length === 0) return undefined;
  const parsed = parseJSON(dataLines.join('\n'));
  return parsed.ok ? { event, data: parsed.value } : undefined;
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
  const parsed = parseJSON(dataLine.slice('data: '.length));
  return parsed.ok ? { event: eventLine.slice('event: '.length).trim(), data: parsed.value } : undefined;
}

/** Reads a byte stream and calls `onFrame` with the name and data of each frame `parseOCRFrame` accepts. */
export function consumeCodingRunSSE(
  body: ReadableStream<Uint8Array>,
  onFrame: (event: string, data: unknown) => void,
  signal?: AbortSignal,
): Promise<void> {
  return readFrames(
    body,
    (text) => {
      const frame = parseOCRFrame(text);
      if (frame) onFrame(frame.event, frame.data);
    },
    signal,
  );
}
