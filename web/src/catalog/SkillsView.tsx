import { useCallback, useMemo, useState } from 'react';
import type { Client, Skill } from '../api';
import { CatalogBody, CatalogCard, CatalogSkeleton, Starters } from './CatalogBody';
import { CatalogFilter } from './CatalogFilter';
import { CatalogSearch } from './CatalogSearch';
import { DetailInspector } from './DetailInspector';
import { SKILL_KIND, catalogLayout, selectedSkillsLine, visibleItems } from './model/catalogLayout';
import { useCatalog } from './useCatalog';
import { ReadState } from '../ui/views';

export interface SkillsViewProps {
  client: Pick<Client, 'getSkills' | 'getPersonas'>;
  activeSkills: readonly string[];
  /** Attaches an absent skill, detaches a present one. */
  onToggle: (id: string) => void;
  onClear: () => void;
  onOpenChat: () => void;
}

export function SkillsView({ client, activeSkills, onToggle, onClear, onOpenChat }: SkillsViewProps) {
  const load = useCallback(
    () => client.getSkills().then((answer) => ({ items: answer.skills, facets: answer.domains })),
    [client],
  );
  const catalog = useCatalog<Skill>(client, load);
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState<string[]>([]);
  const [openId, setOpenId] = useState<string | null>(null);
  const layout = useMemo(
    () => catalogLayout(SKILL_KIND, catalog.items, catalog.facets, query, selected),
    [catalog.items, catalog.facets, query, selected],
  );
  const open = catalog.items.find((skill) => skill.id === openId) ?? null;

  return (
    <div className="catalog-view">
      <header className="catalog-head">
        <h1>Skills</h1>
        <CatalogSearch
          label="search skills"
          placeholder="search skills…"
          value={query}
          onChange={setQuery}
          total={catalog.items.length}
          shown={visibleItems(SKILL_KIND, catalog.items, query, selected).length}
        />
        <CatalogFilter
          label="filter skills by domain"
          facets={catalog.facets}
          selected={selected}
          onChange={setSelected}
        />
      </header>
      <div className="catalog-scroll">
        <ReadState
          read={catalog.read}
          failure="Skills could not be loaded."
          loading={<CatalogSkeleton label="Loading skills…" />}
        >
          {() => (
            <CatalogBody
              layout={layout}
              noHits={(by) =>
                by === 'search' ? `No skills match "${query}".` : 'No skills match the selected domains.'
              }
              onClear={(by) => (by === 'search' ? setQuery('') : setSelected([]))}
              card={(skill) => (
                <CatalogCard
                  key={skill.id}
                  title={skill.title}
                  emoji={skill.icon}
                  active={activeSkills.includes(skill.id)}
                  onOpen={() => setOpenId(skill.id)}
                >
                  <span className="catalog-card-text">{skill.description}</span>
                  <Starters starters={skill.starters} />
                </CatalogCard>
              )}
            />
          )}
        </ReadState>
      </div>
      <footer className="catalog-foot">
        <span>{selectedSkillsLine(activeSkills.length)}</span>
        <button type="button" className="btn btn-ghost" disabled={activeSkills.length === 0} onClick={onClear}>
          Clear all
        </button>
        <button type="button" className="btn btn-primary" disabled={activeSkills.length === 0} onClick={onOpenChat}>
          Open chat
        </button>
      </footer>
      <DetailInspector
        item={open}
        kind="skill"
        active={open !== null && activeSkills.includes(open.id)}
        persona={open ? catalog.personas.find((p) => p.id === open.persona) : undefined}
        onAction={() => open && onToggle(open.id)}
        onClose={() => setOpenId(null)}
      />
    </div>
  );
}
