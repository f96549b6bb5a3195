// The drawer console's frames, one per sequence number, held in fixed-size chunks. A full chunk
// never changes again, so the console redraws only the last one when frames are appended.
import type { CodingStreamFrame } from '../../api';

export const CHUNK_ROWS = 200;

export type ConsoleChunks = readonly (readonly CodingStreamFrame[])[];

export class ConsoleBuffer {
  #seen = new Set<number>();
  #chunks: CodingStreamFrame[][] = [];

  get size(): number {
    return this.#seen.size;
  }

  /** False for a sequence number already held, as a reconnect's replay brings. */
  push(frame: CodingStreamFrame): boolean {
    if (this.#seen.has(frame.seq)) return false;
    this.#seen.add(frame.seq);
    const last = this.#chunks.at(-1);
    if (last && last.length < CHUNK_ROWS) last.push(frame);
    else this.#chunks.push([frame]);
    return true;
  }

  /** The chunks for drawing: full ones keep their identity, the open last one is a new array. */
  chunks(previous: ConsoleChunks): ConsoleChunks {
    return this.#chunks.map((chunk, index) =>
      chunk.length === CHUNK_ROWS && previous[index]?.length === CHUNK_ROWS ? previous[index] : [...chunk],
    );
  }
}
