import { type ReactNode, type RefObject, useRef } from 'react';
import type { PersonaSummary } from '../api';
import { Icon, SafetyBadge } from '../ui';
import { Overlay } from '../overlays';
import { NavItems, type NavItemsProps } from './NavItems';
import type { View } from './viewRegistry';

const CHATS_UNSAVED = 'Chats not saved yet — retrying';
const CHATS_NOT_REPAIRED = 'Chats not repaired yet — another page undid a change; retrying';
const SETTINGS_UNSAVED = 'Settings not saved yet — retrying';

export interface TopBarProps {
  view: View;
  setView: (view: View) => void;
  persona: PersonaSummary | undefined;
  navMenuOpen: boolean;
  onToggleNavMenu: () => void;
  onCloseNavMenu: () => void;
  /** The rail's items, for the compact menu. */
  nav: Omit<NavItemsProps, 'view' | 'onSelect'>;
  /** The rail's workspace panel, for the compact menu; absent until the chat tree has loaded. */
  chatList: ReactNode;
  /** The chat history's last write failed; the write-back keeps trying. */
  chatsUnsaved: boolean;
  /** That write puts back a change of this page another page's late write took away. */
  chatsNotRepaired?: boolean;
  /** A settings write has been on its way too long. */
  settingsUnsaved: boolean;
  onConnectSAP: () => void;
  onToggleStatus: () => void;
  /** The readiness control; it needs the status cluster as its press boundary. */
  renderReadiness: (boundaryRef: RefObject<HTMLDivElement | null>) => ReactNode;
  terminalButton: ReactNode;
  debugTools: { consoleOpen: boolean; onToggleConsole: () => void; errorCount: number } | null;
}

export function TopBar({
  view,
  setView,
  persona,
  navMenuOpen,
  onToggleNavMenu,
  onCloseNavMenu: closeMenu,
  nav,
  chatList,
  chatsUnsaved,
  chatsNotRepaired = false,
  settingsUnsaved,
  onConnectSAP,
  onToggleStatus,
  renderReadiness,
  terminalButton,
  debugTools,
}: TopBarProps) {
  const clusterRef = useRef<HTMLDivElement>(null);
  const consoleLabel = debugTools?.consoleOpen ? 'Close debug console' : 'Open debug console';
  return (
    <header className="top-bar">
      <button
        type="button"
        className="icon-button nav-menu-button"
        aria-label="open navigation menu"
        aria-expanded={navMenuOpen}
        onClick={onToggleNavMenu}
      >
        <Icon name="menu" size={20} />
      </button>
      <Overlay
        open={navMenuOpen}
        onClose={closeMenu}
        kind="menu"
        ariaLabel="primary navigation"
        className="nav-menu"
        side="left"
      >
        {persona ? (
          <div className="nav-menu-persona">
            <span>{persona.displayName}</span>
            <SafetyBadge label={persona.safetyLabel} readOnly={persona.readOnly} />
          </div>
        ) : null}
        {chatList}
        <NavItems
          {...nav}
          view={view}
          onSelect={(next) => {
            setView(next);
            closeMenu();
          }}
        />
      </Overlay>
      <button type="button" className="brand" aria-pressed={view === 'chat'} onClick={() => setView('chat')}>
        <img className="brand-logo" src="/logo.png" alt="" width={24} height={24} />
        <span className="brand-word">orvia</span>
        <span className="brand-subtitle">Autonomous SAP agents, controlled by design.</span>
      </button>
      <div className="status-cluster" ref={clusterRef}>
        <span className="chats-unsaved" role="status">
          {chatsUnsaved ? (
            <>
              <Icon name="regenerate" size={14} />
              <span className="chats-unsaved-text">{chatsNotRepaired ? CHATS_NOT_REPAIRED : CHATS_UNSAVED}</span>
            </>
          ) : null}
          {settingsUnsaved ? (
            <>
              <Icon name="regenerate" size={14} />
              <span className="chats-unsaved-text">{SETTINGS_UNSAVED}</span>
            </>
          ) : null}
        </span>
        <button type="button" className="btn connect-sap" title="Connect an SAP system" onClick={onConnectSAP}>
          <Icon name="plug" size={16} />
          <span>Connect SAP</span>
        </button>
        {renderReadiness(clusterRef)}
        {persona ? (
          <span className="top-persona">
            <SafetyBadge label={persona.safetyLabel} readOnly={persona.readOnly} onClick={onToggleStatus} />
            <span className="top-persona-name">{persona.displayName}</span>
          </span>
        ) : null}
        {terminalButton}
        {debugTools ? (
          <button
            type="button"
            className="icon-button debug-toggle"
            aria-label={consoleLabel}
            title={consoleLabel}
            aria-pressed={debugTools.consoleOpen}
            onClick={debugTools.onToggleConsole}
          >
            <Icon name="debug" size={18} />
            {debugTools.errorCount > 0 ? <span className="debug-count">{debugTools.errorCount}</span> : null}
          </button>
        ) : null}
      </div>
    </header>
  );
}
