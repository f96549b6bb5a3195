// Which SAP systems the composer offers and sends, and how a tool call names its system.
import { tovConnectableSAPSystems, type FileSettings, type SAPSystem } from '../../api';
import { systemLabel } from '../../composer';

export const CONNECTED_REFRESH_INTERVAL_MS = 300_000;
export const NO_CONNECTED_SYSTEM_HINT = 'No connected SAP system — connect one in Settings';

/** Empty for no id; the system's label when it is known, else the id itself. */
export function resolveSystemLabel(systems: readonly SAPSystem[], id?: string): string {
  if (!id) return '';
  const system = systems.find((s) => s.id === id);
  return system ? systemLabel(system) : id;
}

export function connectableSystems(settings: FileSettings | null | undefined): SAPSystem[] {
  return tovConnectableSAPSystems(settings?.sap);
}

/** The status poll restarts when this changes. */
export function connectableKey(systems: readonly SAPSystem[]): string {
  return systems.map((s) => s.id).join(',');
}

/**
 * Active connectable systems; once a status answer arrived, only the connected ones. Before it
 * the connected test is skipped, so the picker does not flash empty.
 */
export function offeredSystems(connectable: readonly SAPSystem[], connected: ReadonlySet<string> | null): SAPSystem[] {
  return connectable.filter((s) => s.active !== false && (connected === null || connected.has(s.id)));
}

/** The chat's stored ids in their order that are offered now; the rest stay stored. */
export function attachedSystemIds(stored: readonly string[], offered: readonly SAPSystem[]): string[] {
  return stored.filter((id) => offered.some((s) => s.id === id));
}

/**
 * The chat's list after the picker reported the ids it shows: the places of the shown ids take
 * the picker's order, ids not offered now keep theirs, and newly picked ids go to the end.
 */
export function storedSystemIdsAfterPick(
  stored: readonly string[],
  offered: readonly SAPSystem[],
  picked: readonly string[],
): string[] {
  const shown = new Set(attachedSystemIds(stored, offered));
  const rest = [...picked];
  const kept: string[] = [];
  for (const id of stored) {
    if (!shown.has(id)) kept.push(id);
    else if (rest.length > 0) kept.push(rest.shift() as string);
  }
  return [...kept, ...rest];
}

export function noConnectedHint(connectable: readonly SAPSystem[], offered: readonly SAPSystem[]): string | undefined {
  return offered.length === 0 && connectable.some((s) => s.active !== false) ? NO_CONNECTED_SYSTEM_HINT : undefined;
}
