// What a catalog view draws for its items, search text and facet selection.
import type { Agent, Skill } from '../../api';
import { catalogMatch } from './catalogMatch';

export interface CatalogGroup<T> {
  facet: string;
  items: T[];
}

export type CatalogLayout<T> =
  | { kind: 'no-hits'; by: 'search' | 'filter' }
  | { kind: 'flat'; items: T[] }
  | { kind: 'groups'; groups: CatalogGroup<T>[] };

export interface CatalogKind<T> {
  facetOf(item: T): string;
  fieldsOf(item: T): string[];
}

export const SKILL_KIND: CatalogKind<Skill> = {
  facetOf: (skill) => skill.domain,
  fieldsOf: (skill) => [skill.title, skill.description, skill.id, skill.domain, ...skill.starters],
};

export const AGENT_KIND: CatalogKind<Agent> = {
  facetOf: (agent) => agent.category,
  fieldsOf: (agent) => [
    agent.title,
    agent.description,
    agent.id,
    agent.category,
    agent.persona,
    ...agent.skills,
    ...agent.starters,
  ],
};

/** Search and filter intersect; groups follow the facets' display order, never the selection's. */
export function catalogLayout<T>(
  kind: CatalogKind<T>,
  items: readonly T[],
  facets: readonly string[],
  query: string,
  selected: readonly string[],
): CatalogLayout<T> {
  const searching = query.trim() !== '';
  const visible = visibleItems(kind, items, query, selected);
  if (visible.length === 0 && (searching || selected.length > 0)) {
    return { kind: 'no-hits', by: searching ? 'search' : 'filter' };
  }
  if (searching) return { kind: 'flat', items: visible };
  // A facet the answer does not list still gets a group, after the listed ones, so no item hides.
  const order = [...facets];
  for (const item of visible) {
    const facet = kind.facetOf(item);
    if (!order.includes(facet)) order.push(facet);
  }
  const groups = order
    .filter((facet) => selected.length === 0 || selected.includes(facet))
    .map((facet) => ({ facet, items: visible.filter((item) => kind.facetOf(item) === facet) }))
    .filter((group) => group.items.length > 0);
  return { kind: 'groups', groups };
}

export function visibleItems<T>(kind: CatalogKind<T>, items: readonly T[], query: string, selected: readonly string[]) {
  return items.filter(
    (item) =>
      catalogMatch(query, kind.fieldsOf(item)) && (selected.length === 0 || selected.includes(kind.facetOf(item))),
  );
}

/** The facet selection after its chip was pressed; removing the last returns to all. */
export function toggleFacet(selected: readonly string[], facet: string): string[] {
  return selected.includes(facet) ? selected.filter((f) => f !== facet) : [...selected, facet];
}

export function selectedSkillsLine(count: number): string {
  return `${count} ${count === 1 ? 'skill' : 'skills'} selected`;
}
