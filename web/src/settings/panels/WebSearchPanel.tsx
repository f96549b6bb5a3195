// "Web search": the web-search block (a draft edit, saved with Save) and the overlay switch.
import { EMPTY_WEB_SEARCH } from '../model/webSearch';
import { useSettingsPanel } from '../panelContext';
import { OverlaySettings } from './OverlaySettings';
import { WebSearchSettings } from './WebSearchSettings';
import { Group, PanelHeading } from '../../ui/views';

export function WebSearchPanel() {
  const { settings, draft } = useSettingsPanel();
  return (
    <>
      <PanelHeading
        title="Web search"
        line="Backends the assistant uses for external web facts (SAP notes, release info, library docs). Off by default."
      />
      <Group title="Web search">
        <WebSearchSettings
          value={settings.webSearch ?? EMPTY_WEB_SEARCH}
          onChange={(webSearch) => draft((doc) => ({ ...doc, webSearch }))}
        />
      </Group>
      <OverlaySettings />
    </>
  );
}
