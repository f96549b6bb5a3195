// The desktop shell's screenshot-overlay switch. It talks to the shell directly and is live at
// once; it never rides the settings Save.
import { useState } from 'react';
import { getOverlayEnabled, isDesktopShell, setOverlayEnabled } from '../../desktop/shellBridge';
import { Group, Switch, useEngineRead } from '../../ui/views';

export function OverlaySettings() {
  if (!isDesktopShell()) return null;
  return <OverlaySwitch />;
}

function OverlaySwitch() {
  const [enabled, setEnabled] = useState<boolean | null>(null);
  // The overlay's default state when the shell cannot say.
  useEngineRead(() => getOverlayEnabled(), [], { onAnswer: setEnabled, onFailure: () => setEnabled(true) });

  if (enabled === null) return null;

  const change = (next: boolean) => {
    const previous = enabled;
    setEnabled(next);
    setOverlayEnabled(next).catch((err: unknown) => {
      setEnabled(previous);
      console.error('set_overlay_enabled failed', err);
    });
  };

  return (
    <Group title="Screenshot overlay">
      <Switch
        label="Enable the screenshot overlay — floating “W” + Opt/Alt+Shift+W hotkey captures a screen region and starts a vision chat."
        checked={enabled}
        onChange={change}
      />
    </Group>
  );
}
