import { useState } from 'react';
import type { Cuts } from './model/cuts';

/** The cuts of a text that may grow from one render to the next: those of the text before are reused. */
export function useCuts<Entry>(text: string, cut: (text: string, previous?: Cuts<Entry>) => Cuts<Entry>): Cuts<Entry> {
  const [cuts, setCuts] = useState(() => cut(text));
  if (cuts.text === text) return cuts;
  const next = cut(text, cuts);
  setCuts(next);
  return next;
}
