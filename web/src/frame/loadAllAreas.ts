// For tests of the whole frame: loads every lazily loaded area up front, so that no test waits
// on the first load (and, under Vitest, the first transform) of an area's chunk.
import { FRAME_AREAS } from './AppShell';
import { VIEW_AREAS } from './viewRegistry';

export const loadAllAreas = () => Promise.all([...VIEW_AREAS, ...FRAME_AREAS].map((area) => area.load()));
