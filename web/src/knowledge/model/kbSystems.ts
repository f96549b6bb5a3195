import { activeSAPSystem, tovConnectableSAPSystems, type FileSettings, type SAPSystem } from '../../api';

export interface KBSystems {
  active: SAPSystem | undefined;
  /** Connectable systems not switched off for the chat's system choice. */
  offered: SAPSystem[];
}

export function kbSystems(settings: FileSettings | null | undefined): KBSystems {
  return {
    active: activeSAPSystem(settings?.sap),
    offered: tovConnectableSAPSystems(settings?.sap).filter((system) => system.active !== false),
  };
}

function filled(value: string | undefined): boolean {
  return (value ?? '').trim() !== '';
}

/** A sync can reach a system: some are selected, or the active one has an address and a user. */
export function kbConfigured(active: SAPSystem | undefined, selectedIds: readonly string[]): boolean {
  return selectedIds.length > 0 || (filled(active?.url) && filled(active?.user));
}
