// Everything the frame loads from the engine, put together: after each boot that reached the
// engine come the readiness probe, the settings document, the feature flags and the chat tree.
import { useCallback, useState } from 'react';
import type { Client } from '../api';
import { useChatSection } from '../chat';
import { useSettingsDocument } from '../settings';
import { useEngineSession } from './useEngineSession';
import { useFeatureFlags } from './useFeatureFlags';
import { useRailPrefs } from './useRailPrefs';
import { useReadiness } from './useReadiness';

/** `showChat` switches to the chat view, for the chat operations that open it. */
export function useFrameSession(client: Client, showChat: () => void) {
  const settingsDocument = useSettingsDocument(client);
  const readiness = useReadiness(client);
  const { featureFlags, loadFeatureFlags } = useFeatureFlags(client);
  const chat = useChatSection(client, showChat);
  const rail = useRailPrefs(settingsDocument);

  const { probeReadiness } = readiness;
  const { load: loadSettings } = settingsDocument;
  // The rail tells a document it could not read from one with no provider.
  const [settingsLoadFailed, setSettingsLoadFailed] = useState(false);
  const { loadChatTree } = chat;
  const engine = useEngineSession(
    client,
    () => {
      probeReadiness();
      // Each of these may fail on its own; a missing one only leaves its feature at rest.
      loadSettings()
        .then(() => setSettingsLoadFailed(false))
        .catch(() => setSettingsLoadFailed(true));
      loadFeatureFlags();
      loadChatTree();
    },
    settingsDocument.store,
  );

  /** The settings view saved (the shared store already holds its answer): probe again. */
  const settingsSaved = useCallback(() => probeReadiness(), [probeReadiness]);

  return { engine, readiness, settingsDocument, settingsLoadFailed, featureFlags, chat, rail, settingsSaved };
}
