import type { ReactNode } from 'react';
import type { PersonaSummary } from '../api';
import { Icon } from '../ui';
import type { UseUpdaterResult } from '../updater';
import { NavItems, type NavItemsProps } from './NavItems';
import { useHeldPlace } from './useHeldPlace';

export interface SideNavProps extends NavItemsProps {
  collapsed: boolean;
  onToggleCollapsed: () => void;
  /** The workspace panel; absent until the chat tree has loaded. */
  workspacePanel: ReactNode;
  personas: PersonaSummary[];
  activeId: string;
  personaError: string;
  personasCollapsed: boolean;
  onTogglePersonas: () => void;
  onSelectPersona: (id: string) => void;
  version: string;
  updater: UseUpdaterResult;
}

function updateCheckLabel(updater: UseUpdaterResult): string {
  switch (updater.status) {
    case 'checking':
      return 'Checking…';
    case 'up-to-date':
      return 'Up to date';
    case 'available':
      return `Update available ${updater.version}`;
    case 'error':
      return 'Check failed';
    default:
      return 'Check for updates';
  }
}

const UPDATER_BUSY = new Set(['checking', 'downloading', 'installing']);

export function SideNav({
  collapsed,
  onToggleCollapsed,
  workspacePanel,
  personas,
  activeId,
  personaError,
  personasCollapsed,
  onTogglePersonas,
  onSelectPersona,
  version,
  updater,
  ...nav
}: SideNavProps) {
  const active = personas.find((persona) => persona.id === activeId);
  const toggleLabel = collapsed ? 'Expand sidebar' : 'Collapse sidebar';
  // The panel comes after the rail (its code and the chat tree load later).
  const slot = useHeldPlace<HTMLDivElement>();
  return (
    <nav
      className="side-nav"
      data-collapsed={collapsed ? 'true' : 'false'}
      aria-label="Main"
      onPointerDownCapture={slot.onPointerDownCapture}
    >
      {collapsed ? null : (
        <div className="workspace-slot" ref={slot.place} data-held={slot.held ? 'true' : undefined}>
          {workspacePanel}
        </div>
      )}
      <NavItems {...nav} />
      <div className="side-nav-spacer" />
      {collapsed ? null : (
        <section className="persona-section" aria-label="System access">
          <button
            type="button"
            className="persona-disclosure"
            aria-expanded={!personasCollapsed}
            onClick={onTogglePersonas}
          >
            <span className="persona-disclosure-title">System access</span>
            <span className="persona-disclosure-value">{active?.displayName || activeId || '—'}</span>
            <Icon name={personasCollapsed ? 'caret-right' : 'caret-down'} size={14} />
          </button>
          {personasCollapsed ? null : (
            <div className="persona-body">
              <p className="persona-hint">Choose how the assistant may access the system.</p>
              <div className="persona-pills">
                {/* eslint-disable-next-line orvia-engine/drawn-rows -- the engine's personas: a handful */}
                {personas.map((persona) => (
                  <button
                    key={persona.id}
                    type="button"
                    className="persona-pill"
                    aria-pressed={persona.id === activeId}
                    title={persona.description}
                    onClick={() => onSelectPersona(persona.id)}
                  >
                    <span>{persona.displayName}</span>
                    <span className="persona-pill-label">{persona.safetyLabel}</span>
                  </button>
                ))}
              </div>
              {personaError ? (
                <p className="persona-error" role="alert">
                  {personaError}
                </p>
              ) : null}
            </div>
          )}
        </section>
      )}
      <footer className="side-nav-footer">
        {collapsed ? null : (
          <>
            <span className="version-tag">v {version}</span>
            <button
              type="button"
              className="btn btn-ghost update-check"
              disabled={UPDATER_BUSY.has(updater.status)}
              onClick={updater.checkNow}
            >
              {updateCheckLabel(updater)}
            </button>
          </>
        )}
        <button
          type="button"
          className="icon-button"
          aria-label={toggleLabel}
          title={toggleLabel}
          onClick={onToggleCollapsed}
        >
          <Icon name={collapsed ? 'sidebar-expand' : 'sidebar-collapse'} size={18} />
        </button>
      </footer>
    </nav>
  );
}
