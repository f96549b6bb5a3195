// The demo engine's two session notes, and the deletions that last for the page's life (a new
// client of the same page keeps them deleted).
import type { NoteSummary } from '../api/types/knowledge';

export const BUILTIN_NOTES: readonly (NoteSummary & { content: string })[] = [
  {
    name: 'rca',
    category: 'finding',
    summary: 'Job ZDEMO_JOB failed at step 2',
    content: [
      '# Root cause: ZDEMO_JOB',
      '',
      'Job ZDEMO_JOB failed at step 2.',
      '',
      '- Step 2 calls `ZCL_DEMO_BATCH=>RUN`, which divides the posted amount by the item count.',
      '- For an empty selection the count is zero, and the division dumps with `CX_SY_ZERODIVIDE`.',
      '',
      '**Fix:** guard the divisor in `ZCL_DEMO_BATCH` and skip the step when there are no items.',
    ].join('\n'),
  },
  {
    name: 'decisions',
    category: 'decision',
    summary: 'Add a validator to ZCL_DEMO',
    content: [
      '# Decision: validate the input of ZCL_DEMO',
      '',
      'Add a validator to ZCL_DEMO.',
      '',
      '1. New method `VALIDATE_INPUT` in `ZCL_DEMO`, called before any posting.',
      '2. A unit test for it in package `$ZDEMO`.',
      '3. Both go out with transport `TR-EXAMPLE`.',
    ].join('\n'),
  },
];

export const BUILTIN_NOTE_SUMMARIES: readonly NoteSummary[] = BUILTIN_NOTES.map(
  ({ content: _, ...summary }) => summary,
);

// Deleted names per list in use (the built-in list or the one an option handed in), so a
// delete from one list never hides a same-named note of another.
const deletedForPage = new WeakMap<object, Set<string>>();

export function deleteNoteForPage(list: object, name: string): void {
  const deleted = deletedForPage.get(list) ?? new Set<string>();
  deleted.add(name);
  deletedForPage.set(list, deleted);
}

export function notDeleted<T extends { name: string }>(list: readonly T[]): T[] {
  const deleted = deletedForPage.get(list);
  return deleted ? list.filter((note) => !deleted.has(note.name)) : [...list];
}
