import type { KBEntity } from '../../api';

export const OBJECT_TYPE_FILTERS = ['all', 'CLAS', 'INTF', 'PROG', 'FUGR', 'DDLS', 'TABL'] as const;
export type ObjectTypeFilter = (typeof OBJECT_TYPE_FILTERS)[number];

/** The object name: the part of the id after its last "/". */
export function shortName(id: string): string {
  return id.slice(id.lastIndexOf('/') + 1);
}

export function objectRows(entities: readonly KBEntity[], filter: ObjectTypeFilter, search: string): KBEntity[] {
  const needle = search.toLowerCase();
  return entities.filter((entity) => {
    if (entity.type !== 'AbapObject') return false;
    if (filter !== 'all' && entity.objectType !== filter) return false;
    if (needle === '') return true;
    const text = [entity.id, entity.package ?? '', entity.objectType ?? ''].join(' ');
    return text.toLowerCase().includes(needle);
  });
}

export interface ConfigRow {
  id: string;
  table: string;
  name: string;
  value: string;
}

export function configRows(entities: readonly KBEntity[]): ConfigRow[] {
  return entities
    .filter((entity) => entity.type === 'ConfigNode')
    .map((entity) => ({
      id: entity.id,
      table: entity.table ?? '',
      name: entity.key?.NAME ?? shortName(entity.id),
      value: entity.value ?? '',
    }));
}

export interface Fact {
  label: string;
  value: string;
}

function present(facts: Array<[string, string | undefined]>): Fact[] {
  return facts.filter((fact): fact is [string, string] => !!fact[1]).map(([label, value]) => ({ label, value }));
}

/** The detail facts of an object, then one per key entry. */
export function entityFacts(entity: KBEntity): Fact[] {
  return [
    ...present([
      ['Type', entity.objectType],
      ['Package', entity.package],
      ['Table', entity.table],
      ['Value', entity.value],
    ]),
    ...Object.entries(entity.key ?? {}).map(([label, value]) => ({ label, value })),
  ];
}

export function provenanceFacts(entity: KBEntity): Fact[] {
  const p = entity.provenance;
  return present([
    ['Source', p?.source],
    ['Observed', p?.observedAt],
    ['Trace', p?.trace],
    ['Table', p?.table],
    ['Detail', p?.span],
  ]);
}
