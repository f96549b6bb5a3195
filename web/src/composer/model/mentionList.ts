import type { Agent, ConnectorSummary, Skill } from '../../api';

export type MentionKind = 'skill' | 'agent' | 'connector';

export interface MentionItem {
  kind: MentionKind;
  id: string;
  title: string;
  description: string;
  /** Catalog emoji; empty for connectors. */
  icon: string;
  /** A skill's domain, an agent's category, a connector's type or else its kind. */
  tag: string;
}

export const MAX_ROWS = 20;

const KIND_ORDER: Record<MentionKind, number> = { skill: 0, agent: 1, connector: 2 };
const DROPPED = 4;

type SkillLike = Pick<Skill, 'id' | 'title' | 'description' | 'icon' | 'domain'>;
type AgentLike = Pick<Agent, 'id' | 'title' | 'description' | 'icon' | 'category'>;
type ConnectorLike = Pick<ConnectorSummary, 'id' | 'name' | 'kind' | 'type' | 'ready'>;

function rank(item: MentionItem, query: string): number {
  if (!query) return 0;
  const title = item.title.toLowerCase();
  if (title === query) return 0;
  if (title.startsWith(query)) return 1;
  if (title.includes(query)) return 2;
  if (item.description.toLowerCase().includes(query) || item.tag.toLowerCase().includes(query)) return 3;
  return DROPPED;
}

/** The ranked candidates for a mention query; connectors that are not ready are never offered. */
export function buildMentionList(
  skills: readonly SkillLike[],
  agents: readonly AgentLike[],
  connectors: readonly ConnectorLike[],
  query: string,
): MentionItem[] {
  const items: MentionItem[] = [
    ...skills.map((s) => ({
      kind: 'skill' as const,
      id: s.id,
      title: s.title,
      description: s.description,
      icon: s.icon,
      tag: s.domain,
    })),
    ...agents.map((a) => ({
      kind: 'agent' as const,
      id: a.id,
      title: a.title,
      description: a.description,
      icon: a.icon,
      tag: a.category,
    })),
    ...connectors
      .filter((c) => c.ready)
      .map((c) => ({
        kind: 'connector' as const,
        id: c.id,
        title: c.name || c.id,
        description: c.kind,
        icon: '',
        tag: c.type || c.kind,
      })),
  ];
  const q = query.trim().toLowerCase();
  return items
    .map((item) => ({ item, rank: rank(item, q) }))
    .filter((r) => r.rank < DROPPED)
    .sort(
      (a, b) =>
        a.rank - b.rank ||
        KIND_ORDER[a.item.kind] - KIND_ORDER[b.item.kind] ||
        a.item.title.localeCompare(b.item.title),
    )
    .slice(0, MAX_ROWS)
    .map((r) => r.item);
}
