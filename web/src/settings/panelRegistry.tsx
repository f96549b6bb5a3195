// The panel of each section. A section built in this area is a row here; a panel built in
// another area comes in through SettingsView's `panels` and takes the place of its row.
import { memo, type ComponentType } from 'react';
import type { ImplementerStatus } from '../api';
import type { EngineRead } from '../ui/views';
import type { UseUpdaterResult } from '../updater';
import type { SettingsSection } from './sections';
import { AppearancePanel } from './panels/AppearancePanel';
import { ChatPanel } from './panels/ChatPanel';
import { CodingPanel } from './panels/CodingPanel';
import { ConnectorsPanel } from './panels/ConnectorsPanel';
import { DeveloperPanel } from './panels/DeveloperPanel';
import { ModelsPanel } from './panels/ModelsPanel';
import { ODataPanel } from './panels/ODataPanel';
import { ProvidersPanel } from './panels/ProvidersPanel';
import { UpdatesPanel } from './panels/UpdatesPanel';
import { WebSearchPanel } from './panels/WebSearchPanel';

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
  implementers: EngineRead<ImplementerStatus[]>;
  panels?: SettingsPanels;
  updater?: SelfUpdater;
}

// "sap" comes from the SAP area.
const PANELS: Partial<Record<SettingsSection, ComponentType<PanelFrameProps>>> = {
  providers: ProvidersPanel,
  connectors: ConnectorsPanel,
  odata: ODataPanel,
  models: ModelsPanel,
  chat: ChatPanel,
  appearance: AppearancePanel,
  websearch: WebSearchPanel,
  coding: ({ implementers }) => <CodingPanel implementers={implementers} />,
  updates: ({ updater }) => (updater ? <UpdatesPanel updater={updater} /> : null),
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
