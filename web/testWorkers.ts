// How many workers the test runners start: half the machine's cores, at least one. Every worker
// waits on one process (Vitest's own, which hands it the transformed modules, or the preview server
// and the browser), and a worker that waits a minute to start fails its files unrun; so on a busy
// machine more workers only queue behind that one process, and half the cores keeps it answering.
import { availableParallelism } from 'node:os';

export const TEST_WORKERS = Math.max(1, Math.floor(availableParallelism() / 2));
