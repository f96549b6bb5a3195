// Which recency groups the user opened or closed, remembered per workspace in browser storage.
import { useCallback, useEffect, useState } from 'react';
import { GROUP_STORAGE_PREFIX, parseGroupOverrides, type GroupOverrides } from './model/chatGroups';

function readStored(workspaceId: string): GroupOverrides {
  try {
    return parseGroupOverrides(window.localStorage.getItem(GROUP_STORAGE_PREFIX + workspaceId));
  } catch {
    return {};
  }
}

export function useGroupOverrides(workspaceId: string): [GroupOverrides, (key: string, expanded: boolean) => void] {
  const [state, setState] = useState(() => ({ workspaceId, overrides: readStored(workspaceId) }));
  useEffect(() => {
    setState((current) =>
      current.workspaceId === workspaceId ? current : { workspaceId, overrides: readStored(workspaceId) },
    );
  }, [workspaceId]);

  const setGroup = useCallback(
    (key: string, expanded: boolean) => {
      setState((current) => {
        const overrides = { ...current.overrides, [key]: expanded };
        try {
          window.localStorage.setItem(GROUP_STORAGE_PREFIX + workspaceId, JSON.stringify({ expanded: overrides }));
        } catch {
          // Private windows refuse storage: the choice then holds in memory only.
        }
        return { ...current, overrides };
      });
    },
    [workspaceId],
  );
  const overrides = state.workspaceId === workspaceId ? state.overrides : readStored(workspaceId);
  return [overrides, setGroup];
}
