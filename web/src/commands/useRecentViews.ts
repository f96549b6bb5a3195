import { useEffect, useState } from 'react';
import type { View } from '../flags';
import { pushRecentView } from './model/recentViews';

/** The views shown last, most recent first; fed by whatever changed the shown view. */
export function useRecentViews(shown: View): readonly View[] {
  const [recent, setRecent] = useState<readonly View[]>(() => [shown]);
  useEffect(() => setRecent((list) => pushRecentView(list, shown)), [shown]);
  return recent;
}
