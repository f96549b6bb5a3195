import type { SAPSystem } from '../../api';
import type { IconName } from '../../ui';

type Labelled = Pick<SAPSystem, 'id' | 'name' | 'client'>;

/** How every surface names an SAP system: its name (or id), with the client in parentheses. */
export function systemLabel(system: Labelled): string {
  const base = system.name || system.id;
  return system.client ? `${base} (${system.client})` : base;
}

function authKind(system: Pick<SAPSystem, 'authMethod'>): 'spnego' | 'clientcert' | 'password' {
  const method = (system.authMethod || 'password').toLowerCase();
  return method === 'spnego' || method === 'clientcert' ? method : 'password';
}

export function authIconName(system: Pick<SAPSystem, 'authMethod'>): IconName {
  const kind = authKind(system);
  return kind === 'spnego' ? 'auth-sso' : kind === 'clientcert' ? 'auth-cert' : 'auth-password';
}

export function authLabel(system: Pick<SAPSystem, 'authMethod'>): string {
  const kind = authKind(system);
  return kind === 'spnego' ? 'Windows SSO' : kind === 'clientcert' ? 'Client certificate / Smart card' : 'Password';
}

/** The systems picker's trigger texts for an ordered selection. */
export function systemsSummary(
  systems: readonly Labelled[],
  selectedIds: readonly string[],
): { summary: string; accessibleName: string } {
  const prefix = 'Attach SAP systems — ';
  if (selectedIds.length === 0) return { summary: 'no system', accessibleName: `${prefix}none` };
  if (selectedIds.length === 1) {
    const chosen = systems.find((s) => s.id === selectedIds[0]) ?? systems[0];
    const label = chosen ? systemLabel(chosen) : selectedIds[0];
    return { summary: label, accessibleName: prefix + label };
  }
  const n = selectedIds.length;
  return { summary: `${n} systems`, accessibleName: `${prefix}${n} attached` };
}

/** Moves one id to the front, keeping the order of the rest. */
export function pinFirst(ids: readonly string[], id: string): string[] {
  return [id, ...ids.filter((x) => x !== id)];
}
