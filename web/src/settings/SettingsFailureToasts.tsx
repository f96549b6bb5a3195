// Where the user is told that a settings write failed when no view is left to say it: the
// frame's own writes (the rail, the chat's switches, the legal acceptance) and a Save whose view
// was left before the engine answered.
import { useEffect } from 'react';
import { useToast } from '../ui';
import type { SettingsStore } from './model/settingsStore';

export function SettingsFailureToasts({ store }: { store: SettingsStore }) {
  const toast = useToast();
  useEffect(
    () => store.subscribeFailures((text) => toast.push({ variant: 'error', text, durationMs: 0 })),
    [store, toast],
  );
  return null;
}
