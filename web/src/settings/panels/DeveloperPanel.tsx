// "Developer": the switch that keeps the logs console and Developer tab in any build, and the
// tool-server groups of the SAP area below it.
import type { ComponentType } from 'react';
import { Icon } from '../../ui';
import { Group, PanelHeading, Switch } from '../../ui/views';
import { useSettingsPanel } from '../panelContext';

export function DeveloperPanel({ extraGroups: ExtraGroups }: { extraGroups?: ComponentType }) {
  const { settings, draft } = useSettingsPanel();
  return (
    <>
      <PanelHeading title="Developer" line="Surface the logs console and Developer tab in this build." />
      <Group title="Developer">
        <Switch
          label="Developer Mode"
          checked={settings.ui?.developerMode === true}
          onChange={(developerMode) => draft((doc) => ({ ...doc, ui: { ...doc.ui, developerMode } }))}
        />
        <p className="settings-note">
          When on, the logs console (<Icon name="debug" size={12} />) and the <strong>Developer</strong> tab stay
          available in any build — including shipped production builds. When off, both are hidden unless launched from a
          dev build or with <code>?debug=1</code>. Commits with the Save button below.
        </p>
      </Group>
      {ExtraGroups ? <ExtraGroups /> : null}
    </>
  );
}
