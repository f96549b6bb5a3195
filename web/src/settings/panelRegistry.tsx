// The panel of each section. A section built in this area is a row here; a panel built in
// another area comes in through SettingsView's `panels` and takes the place of its row.
import { memo, type ComponentType } from 'react';
import type { ImplementerStatus } from '../api';
import { UpdatesCard, type UseUpdaterResult } from '../updater';
import { SETTINGS_SECTIONS, type SettingsSection } from './sections';
import { ChatPanel } from './panels/ChatPanel';
import { CodingPanel } from './panels/CodingPanel';
import { DeveloperPanel } from './panels/DeveloperPanel';
import { ModelsPanel } from './panels/ModelsPanel';
import { ProvidersPanel } from './panels/ProvidersPanel';
import { StandInPanel } from './panels/StandInPanel';

/** The self-update state the Updates card is drawn with. */
export type SelfUpdater = UseUpdaterResult;

/** Panels built outside this area. */
export interface SettingsPanels {
  sections?: Partial<Record<SettingsSection, ComponentType>>;
  /** Groups under "Developer" (tool mode and query limits). */
  developerGroups?: ComponentType;
}

/** What the frame hands a panel besides the panel context. */
export interface PanelFrameProps {
  implementers: readonly ImplementerStatus[];
  panels?: SettingsPanels;
  updater?: SelfUpdater;
}

function standIn(section: SettingsSection): ComponentType<PanelFrameProps> {
  const title = SETTINGS_SECTIONS.find((s) => s.id === section)?.label ?? section;
  return function SectionStandIn() {
    return <StandInPanel title={title} />;
  };
}

// "sap" comes from the SAP area.
const PANELS: Partial<Record<SettingsSection, ComponentType<PanelFrameProps>>> = {
  providers: ProvidersPanel,
  connectors: standIn('connectors'),
  odata: standIn('odata'),
  models: ModelsPanel,
  chat: ChatPanel,
  appearance: standIn('appearance'),
  websearch: standIn('websearch'),
  coding: ({ implementers }) => <CodingPanel implementers={implementers} />,
  updates: ({ updater }) => (updater ? <UpdatesCard updater={updater} /> : null),
  developer: ({ panels }) => <DeveloperPanel extraGroups={panels?.developerGroups} />,
};

// Memoised so a keystroke re-renders only the panels that read the panel context.
export const SectionPanel = memo(function SectionPanel({
  section,
  ...frame
}: PanelFrameProps & { section: SettingsSection }) {
  const Outside = frame.panels?.sections?.[section];
  if (Outside) return <Outside />;
  const Panel = PANELS[section];
  return Panel ? <Panel {...frame} /> : null;
});
