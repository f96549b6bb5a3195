// "Appearance": the theme, previewed on the page while the settings are open. The preview never
// stores the choice; only a saved document does (through the frame).
import { useEffect } from 'react';
import { applyTheme, DEFAULT_THEME_ID, THEMES } from '../../styles/themes';
import { useSettingsPanel } from '../panelContext';
import { Group, PanelHeading, SelectField } from '../../ui/views';

const THEME_OPTIONS = THEMES.map((t) => ({ value: t.id, label: t.label }));

export function AppearancePanel() {
  const { settings, draft, persistedRef } = useSettingsPanel();
  const draftTheme = settings.ui?.theme;
  const baselineTheme = persistedRef.current?.ui?.theme;

  useEffect(() => {
    if (draftTheme === baselineTheme) return;
    applyTheme(draftTheme);
    // Read at clean-up time on purpose: after a Save the baseline is the saved theme.
    return () => {
      // eslint-disable-next-line react-hooks/exhaustive-deps
      applyTheme(persistedRef.current?.ui?.theme);
    };
  }, [draftTheme, baselineTheme, persistedRef]);

  return (
    <>
      <PanelHeading
        title="Appearance"
        line="Recolor the shell — accent, ink, and surfaces. Pick a theme and Save to apply it."
      />
      <Group title="Appearance">
        <SelectField
          label="Theme"
          value={draftTheme || DEFAULT_THEME_ID}
          options={THEME_OPTIONS}
          onChange={(theme) => draft((doc) => ({ ...doc, ui: { ...doc.ui, theme } }))}
        />
        <p className="settings-note">
          Recolors the whole shell — accent, ink, and surfaces. Six light palettes plus Carbon Console, a dark minimal
          theme. Pick one and Save to apply it.
        </p>
      </Group>
    </>
  );
}
