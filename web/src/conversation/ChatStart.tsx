// The start screen of a chat without turns: a greeting by precedence and four starter prompts.
// A starter only fills the composer; nothing is sent.
import { useEffect, useState } from 'react';
import type { Agent, Skill } from '../api';
import { CatalogIcon, Icon } from '../ui';
import { chatStartContent, TWO_COLUMN_MIN_WIDTH } from './model/starters';

export interface ChatStartProps {
  onStarter(text: string): void;
  skill?: Skill | null;
  agent?: Agent | null;
  /** Empty when no system is attached. */
  systemLabel: string;
  projectId: string;
}

function useColumns(): '1' | '2' {
  const columns = (): '1' | '2' => (window.innerWidth >= TWO_COLUMN_MIN_WIDTH ? '2' : '1');
  const [cols, setCols] = useState(columns);
  useEffect(() => {
    const update = () => setCols(columns());
    window.addEventListener('resize', update);
    return () => window.removeEventListener('resize', update);
  }, []);
  return cols;
}

export function ChatStart({ onStarter, skill, agent, systemLabel, projectId }: ChatStartProps) {
  const content = chatStartContent({ skill, agent, systemLabel, projectId });
  const cols = useColumns();
  const { specialist } = content;
  return (
    <div className="chat-start">
      <h2 className="chat-start-heading">{content.heading}</h2>
      <p className="chat-start-body">{content.body}</p>
      <div className="chat-start-chips">
        {systemLabel ? (
          <span className="chip">
            <Icon name="system-on" size={12} /> {systemLabel}
          </span>
        ) : (
          <span className="chip muted">No system connected</span>
        )}
        {projectId ? <span className="chip">Project</span> : null}
        {specialist ? (
          <span className="chip">
            <CatalogIcon emoji={specialist.icon} size={12} /> {specialist.title}
          </span>
        ) : null}
      </div>
      {content.starters.length > 0 ? (
        <div className="chat-start-grid" data-cols={cols}>
          {content.starters.map((starter, index) => (
            <button
              key={`${index}-${starter.text}`}
              type="button"
              className="chat-starter"
              data-primary={index === 0 || undefined}
              onClick={() => onStarter(starter.text)}
            >
              <span className="chat-starter-category">
                {starter.icon ? (
                  <Icon name={starter.icon} size={14} />
                ) : (
                  <CatalogIcon emoji={starter.emoji ?? ''} size={14} />
                )}
                {starter.category}
              </span>
              <span className="chat-starter-text">{starter.text}</span>
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}
