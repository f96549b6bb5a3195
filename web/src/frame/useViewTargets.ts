// Where other views asked to open a view: the settings section and refresh key, the build run
// and the coding run, each set together with the switch to its view.
import { useCallback, useState } from 'react';
import type { CodingRunView } from '../api';
import { DEFAULT_SETTINGS_SECTION, type SettingsSection } from '../settings';
import type { View } from './viewRegistry';

export function useViewTargets(setView: (view: View) => void) {
  const [settingsSection, setSettingsSection] = useState<SettingsSection>(DEFAULT_SETTINGS_SECTION);
  const [settingsRefreshKey, setSettingsRefreshKey] = useState(0);
  const [codingRun, setCodingRun] = useState<CodingRunView | null>(null);
  const [buildRunId, setBuildRunId] = useState<string | null>(null);

  const openSettings = useCallback(
    (section?: SettingsSection) => {
      setSettingsSection(section ?? DEFAULT_SETTINGS_SECTION);
      setView('settings');
    },
    [setView],
  );
  const showCodingRun = useCallback(
    (run: CodingRunView) => {
      setCodingRun(run);
      setView('coding-run');
    },
    [setView],
  );
  const openBuildRun = useCallback(
    (runId: string) => {
      setBuildRunId(runId);
      setView('build');
    },
    [setView],
  );
  const refreshSettings = useCallback(() => setSettingsRefreshKey((key) => key + 1), []);

  return {
    targets: { settingsSection, settingsRefreshKey, buildRunId, codingRun },
    setSettingsSection,
    setCodingRun,
    openSettings,
    showCodingRun,
    openBuildRun,
    refreshSettings,
  };
}
