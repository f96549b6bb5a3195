// The settings page: a sub-navigation of sections, every panel on one working copy of the
// settings document, and one Save for all of it.
import { useMemo, useState } from 'react';
import type { Client, FileSettings } from '../api';
import { Icon, LoadingState, PageHeader, useOptionalToast } from '../ui';
import type { DirtySections } from './model/dirty';
import { SettingsStore } from './model/settingsStore';
import { shownSection, visibleSections, type SettingsSectionEntry } from './model/sections';
import { SettingsPanelContext, type SettingsPanelContextValue } from './panelContext';
import { SectionPanel, type SelfUpdater, type SettingsPanels } from './panelRegistry';
import { SaveBar } from './SaveBar';
import { DEFAULT_SETTINGS_SECTION, type SettingsSection } from './sections';
import { useSettingsDraft } from './useSettingsDraft';
import { ReadState } from '../ui/views';
import './settings.css';

const SETTINGS_LOADING = <LoadingState label="Loading settings…" skeleton lines={6} />;

export interface SettingsViewProps {
  client: Client;
  /** Without it the Updates section is not offered. */
  updater?: SelfUpdater;
  onSaved: (settings: FileSettings) => void;
  onConnected?: () => void;
  onStartSAPWizard?: () => void;
  /** Every change reloads the document. */
  refreshKey?: number;
  /** Owned by the shell so other views can open a given section. */
  section?: SettingsSection;
  setSection?: (section: SettingsSection) => void;
  isSectionHidden?: (section: SettingsSection) => boolean;
  /** Panels built in other areas. */
  panels?: SettingsPanels;
  /** The document the frame shares with its other writers; without it the view keeps its own. */
  store?: SettingsStore;
}

function SectionNav({
  sections,
  shown,
  dirty,
  onShow,
}: {
  sections: readonly SettingsSectionEntry[];
  shown: SettingsSection;
  dirty: DirtySections;
  onShow: (section: SettingsSection) => void;
}) {
  return (
    <nav className="settings-nav" aria-label="Settings sections">
      <ul>
        {sections.map((entry) => (
          <li key={entry.id}>
            <button
              type="button"
              aria-current={entry.id === shown ? 'page' : undefined}
              onClick={() => onShow(entry.id)}
            >
              <Icon name={entry.icon} size={15} />
              <span className="settings-nav-text">
                <span className="settings-nav-label">{entry.label}</span>
                <span className="settings-nav-hint">{entry.hint}</span>
              </span>
              {dirty.has(entry.id) ? (
                <span className="settings-dirty-dot" role="img" aria-label="unsaved changes" />
              ) : null}
            </button>
          </li>
        ))}
      </ul>
    </nav>
  );
}

export function SettingsView({
  client,
  updater,
  onSaved,
  onConnected,
  onStartSAPWizard,
  refreshKey = 0,
  section,
  setSection,
  isSectionHidden,
  panels,
  store,
}: SettingsViewProps) {
  const ownStore = useMemo(() => store ?? new SettingsStore(client), [store, client]);
  const doc = useSettingsDraft(client, ownStore, refreshKey, onSaved);
  const toast = useOptionalToast();
  const [ownSection, setOwnSection] = useState<SettingsSection>(DEFAULT_SETTINGS_SECTION);
  const wanted = section ?? ownSection;
  const show = setSection ?? setOwnSection;
  const sections = useMemo(() => visibleSections(updater !== undefined, isSectionHidden), [updater, isSectionHidden]);
  const shown = shownSection(wanted, sections);

  const { settings, draft, persistedRef, saveDocument, changeOnEngine, setWorkingCopy, workspace } = doc;
  const context = useMemo<SettingsPanelContextValue | null>(
    () =>
      settings && {
        settings,
        draft,
        persistedRef,
        saveDocument,
        changeOnEngine,
        engineDocument: () => ownStore.settings,
        setWorkingCopy,
        section: shown,
        toast,
        workspace: workspace || '—',
        client,
        onSaved,
        onConnected,
        onStartSAPWizard,
      },
    [
      settings,
      draft,
      persistedRef,
      saveDocument,
      changeOnEngine,
      ownStore,
      setWorkingCopy,
      shown,
      toast,
      workspace,
      client,
      onSaved,
      onConnected,
      onStartSAPWizard,
    ],
  );

  let body;
  if (!context) {
    body = (
      <ReadState read={doc.load} failure="Settings could not be loaded." loading={SETTINGS_LOADING}>
        {() => SETTINGS_LOADING}
      </ReadState>
    );
  } else if (context.settings.providers.length === 0) {
    body = <p className="settings-no-provider">No LLM provider configured.</p>;
  } else {
    body = (
      <SettingsPanelContext.Provider value={context}>
        <div className="settings-body">
          <SectionNav sections={sections} shown={shown} dirty={doc.dirtySections} onShow={show} />
          <div className="settings-panels">
            {sections.map((entry) => (
              <section key={entry.id} className="settings-panel" hidden={entry.id !== shown} aria-label={entry.label}>
                <SectionPanel section={entry.id} implementers={doc.implementers} panels={panels} updater={updater} />
              </section>
            ))}
          </div>
        </div>
        <SaveBar
          dirty={doc.dirty}
          saving={doc.saving}
          unstored={doc.unstored}
          savedMessage={doc.savedMessage}
          onSave={doc.save}
          onDiscard={doc.discard}
        />
      </SettingsPanelContext.Provider>
    );
  }

  return (
    <div className="settings-view">
      <PageHeader title="Settings">
        Workspace connections, models, and preferences. Pick a section, make changes, then Save once — the bar tracks
        unsaved edits across every panel.
      </PageHeader>
      {body}
    </div>
  );
}
