import type { KBSyncRequest } from '../../api';

export interface SyncInput {
  scope: string;
  busy: boolean;
  configured: boolean;
  selectedIds: readonly string[];
}

export type SyncPlan = { kind: 'none' } | { kind: 'settings' } | { kind: 'sync'; request: KBSyncRequest };

/** What a press of "Sync from system" does. */
export function planSync({ scope, busy, configured, selectedIds }: SyncInput): SyncPlan {
  const trimmed = scope.trim();
  if (trimmed === '' || busy) return { kind: 'none' };
  if (!configured) return { kind: 'settings' };
  const request: KBSyncRequest = { scope: trimmed };
  if (selectedIds.length > 0) request.systemIds = [...selectedIds];
  return { kind: 'sync', request };
}

/** Where-used and document reads go to the last synced scope, else to what the field holds. */
export function browseScope(lastSynced: string | null, field: string): string {
  return lastSynced ?? field;
}
