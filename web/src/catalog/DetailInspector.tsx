import { useId } from 'react';
import type { Agent, PersonaSummary, Skill } from '../api';
import { Markdown } from '../markdown';
import { Drawer } from '../overlays';
import { CatalogIcon } from '../ui';

export type DetailItem = Skill | Agent;

export interface DetailInspectorProps {
  item: DetailItem | null;
  kind: 'skill' | 'agent';
  active: boolean;
  persona?: PersonaSummary;
  onAction: () => void;
  onClose: () => void;
}

const isAgent = (item: DetailItem): item is Agent => 'category' in item;

/** One skill or agent in a drawer: what it is, what it brings, its safety, and the attach button. */
export function DetailInspector({ item, kind, active, persona, onAction, onClose }: DetailInspectorProps) {
  const titleId = useId();
  if (!item) return null;
  const agent = isAgent(item) ? item : null;
  const instructions = agent ? agent.instructions : (item as Skill).systemPrompt;
  const status = active ? (kind === 'skill' ? 'Added' : 'Active') : 'Available';
  return (
    <Drawer
      open
      onClose={onClose}
      labelledBy={titleId}
      closeLabel={`close ${item.title} details`}
      className="detail-inspector"
    >
      <header className="detail-head">
        <CatalogIcon emoji={item.icon} size={24} className="detail-icon" />
        <h2 id={titleId}>{item.title}</h2>
        <div className="detail-chips">
          <span className="catalog-tag">{agent ? agent.category : (item as Skill).domain}</span>
          <span className="catalog-tag">persona: {item.persona}</span>
          <span className={active ? 'catalog-tag is-on' : 'catalog-tag'}>{status}</span>
        </div>
      </header>
      <div className="detail-body">
        <p>{item.description}</p>
        {instructions.trim() !== '' && (
          <details open>
            <summary>Instructions</summary>
            <Markdown text={instructions} />
          </details>
        )}
        {agent ? (
          <details open>
            <summary>Skills</summary>
            {agent.skills.length > 0 ? (
              <ul className="detail-chips">
                {agent.skills.map((id) => (
                  <li key={id} className="catalog-tag">
                    {id}
                  </li>
                ))}
              </ul>
            ) : (
              <p>This agent brings no bundled skills.</p>
            )}
          </details>
        ) : (
          <details open>
            <summary>Tools</summary>
            <p>
              A skill specializes the assistant within its persona’s permitted tools — the active persona’s tool
              whitelist still applies.
            </p>
          </details>
        )}
        {item.starters.length > 0 && (
          <details open>
            <summary>Example prompts</summary>
            <ul>
              {item.starters.map((starter) => (
                <li key={starter}>{starter}</li>
              ))}
            </ul>
          </details>
        )}
        <details open>
          <summary>Safety &amp; permissions</summary>
          {persona ? (
            <dl className="detail-safety">
              <dt>Safety profile</dt>
              <dd>{persona.safetyLabel}</dd>
              <dt>Read-only</dt>
              <dd>{persona.readOnly ? 'Yes' : 'No'}</dd>
              <dt>Guarded writes</dt>
              <dd>{persona.guardedWrite ? 'Yes — mutations are confirmed' : 'No'}</dd>
            </dl>
          ) : (
            <p>
              Inherits the {item.persona} persona’s safety profile. Skills specialize the assistant but bypass no safety
              gate.
            </p>
          )}
        </details>
      </div>
      <footer className="detail-foot">
        {kind === 'skill' ? (
          <button type="button" className="btn btn-primary" aria-pressed={active} onClick={onAction}>
            {active ? 'Added' : 'Add'}
          </button>
        ) : (
          <button type="button" className="btn btn-primary" onClick={onAction}>
            {active ? 'Active → open chat' : 'Activate'}
          </button>
        )}
      </footer>
    </Drawer>
  );
}
