import { useState, type ReactNode } from 'react';
import type { Agent, ConnectorSummary, Skill } from '../api';
import { CatalogIcon, Icon, type IconName } from '../ui';
import { matchesFilter } from './model/filter';
import { usePicker } from './usePicker';

/** The catalogs the add menu and the mention list offer, what is attached, and the toggles. */
export interface ComposerAddMenu {
  skills?: readonly Skill[];
  agents?: readonly Agent[];
  connectors?: readonly ConnectorSummary[];
  selectedSkillIds?: readonly string[];
  selectedAgentIds?: readonly string[];
  selectedConnectorIds?: readonly string[];
  onToggleSkill?: (id: string) => void;
  onToggleAgent?: (id: string) => void;
  onToggleConnector?: (id: string) => void;
}

export interface ChatAddMenuProps extends ComposerAddMenu {
  onAttachFile: () => void;
  disabled?: boolean;
}

type Tab = 'skills' | 'agents' | 'connectors';

const TABS: ReadonlyArray<{ id: Tab; label: string; icon: IconName }> = [
  { id: 'skills', label: 'Skills', icon: 'skills' },
  { id: 'agents', label: 'Agents', icon: 'agents' },
  { id: 'connectors', label: 'Connectors', icon: 'plug' },
];

interface Row {
  id: string;
  title: string;
  icon: ReactNode;
  detail: string;
  status?: { text: string; tone: 'good' | 'warn' };
  attached: boolean;
  toggle?: (id: string) => void;
}

const NONE: readonly never[] = [];

function rowsFor(tab: Tab, filter: string, props: ChatAddMenuProps): Row[] {
  if (tab === 'skills') {
    const attached = props.selectedSkillIds ?? NONE;
    return (props.skills ?? NONE)
      .filter((s) => matchesFilter(filter, [s.title, s.description, s.domain]))
      .map((s) => ({
        id: s.id,
        title: s.title,
        icon: <CatalogIcon emoji={s.icon} />,
        detail: s.description,
        attached: attached.includes(s.id),
        toggle: props.onToggleSkill,
      }));
  }
  if (tab === 'agents') {
    const attached = props.selectedAgentIds ?? NONE;
    return (props.agents ?? NONE)
      .filter((a) => matchesFilter(filter, [a.title, a.description, a.category]))
      .map((a) => ({
        id: a.id,
        title: a.title,
        icon: <CatalogIcon emoji={a.icon} />,
        detail: a.description,
        attached: attached.includes(a.id),
        toggle: props.onToggleAgent,
      }));
  }
  const attached = props.selectedConnectorIds ?? NONE;
  return (props.connectors ?? NONE)
    .filter((c) => matchesFilter(filter, [c.name || c.id, c.kind, c.type]))
    .map((c) => ({
      id: c.id,
      title: c.name || c.id,
      icon: <Icon name="plug" size={16} />,
      detail: c.type ? `${c.kind} · ${c.type}` : c.kind,
      status: c.ready
        ? { text: 'ready', tone: 'good' as const }
        : { text: c.reason || 'not connected', tone: 'warn' as const },
      attached: attached.includes(c.id),
      toggle: props.onToggleConnector,
    }));
}

/** Attach a file, or toggle skills, agents and connectors, several in one visit. */
export function ChatAddMenu(props: ChatAddMenuProps) {
  const picker = usePicker('up', 'start');
  const [tab, setTab] = useState<Tab>('skills');
  const [filter, setFilter] = useState('');

  const toggleOpen = () => {
    if (!picker.open) {
      setTab('skills');
      setFilter('');
    }
    picker.setOpen(!picker.open);
  };

  const word = tab;
  const rows = picker.open ? rowsFor(tab, filter, props) : [];
  const empty =
    tab === 'connectors' && (props.connectors ?? NONE).length === 0 ? 'No connectors configured.' : 'No matches.';

  return (
    <div ref={picker.wrapperRef} className="popover-anchor">
      <button
        ref={picker.triggerRef}
        type="button"
        className="composer-icon-btn"
        aria-label="Add to chat"
        title="Attach a file, skill, agent, or connector"
        aria-haspopup="dialog"
        aria-expanded={picker.open}
        disabled={props.disabled}
        onClick={toggleOpen}
      >
        <Icon name="plus" size={18} />
      </button>
      {picker.open ? (
        <div
          {...picker.panelProps}
          className="popover-panel composer-panel add-menu"
          role="dialog"
          aria-label="Add to chat"
        >
          <button
            type="button"
            className="composer-menu-row"
            onClick={() => {
              props.onAttachFile();
              picker.close();
            }}
          >
            <Icon name="attach" size={16} />
            <span>Attach file…</span>
          </button>
          <div role="tablist" className="add-menu-tabs">
            {TABS.map((t) => (
              <button
                key={t.id}
                type="button"
                role="tab"
                aria-selected={tab === t.id}
                className="add-menu-tab"
                onClick={() => setTab(t.id)}
              >
                <Icon name={t.icon} size={14} />
                {t.label}
              </button>
            ))}
          </div>
          <input
            className="field add-menu-filter"
            value={filter}
            placeholder={`Filter ${word}…`}
            aria-label={`Filter ${word}`}
            onChange={(e) => setFilter(e.target.value)}
          />
          <div className="add-menu-rows" role="tabpanel">
            {rows.map((row) => (
              <button
                key={row.id}
                type="button"
                className="composer-menu-row"
                aria-pressed={row.attached}
                onClick={() => row.toggle?.(row.id)}
              >
                <span className="composer-menu-icon">{row.icon}</span>
                <span className="composer-menu-text">
                  <span className="composer-menu-title">{row.title}</span>
                  {row.detail ? <span className="composer-menu-detail">{row.detail}</span> : null}
                </span>
                {row.status ? (
                  <span className={`composer-status composer-status-${row.status.tone}`}>{row.status.text}</span>
                ) : null}
                {row.attached ? <Icon name="check" size={14} /> : null}
              </button>
            ))}
            {rows.length === 0 ? <p className="composer-menu-empty">{empty}</p> : null}
          </div>
          <button type="button" className="btn btn-secondary composer-done" onClick={picker.close}>
            Done
          </button>
        </div>
      ) : null}
    </div>
  );
}
