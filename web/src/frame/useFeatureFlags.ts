// The engine's feature flags as last loaded; empty (everything on) until then.
import { useCallback, useState } from 'react';
import type { Client } from '../api';
import type { FeatureFlags } from '../flags';

export interface FeatureFlagsState {
  featureFlags: FeatureFlags;
  /** Loads the flags again; a failure keeps the last ones. */
  loadFeatureFlags(): void;
}

export function useFeatureFlags(client: Pick<Client, 'getFeatureFlags'>): FeatureFlagsState {
  const [featureFlags, setFeatureFlags] = useState<FeatureFlags>({});
  const loadFeatureFlags = useCallback(() => {
    client
      .getFeatureFlags()
      .then((answer) => setFeatureFlags(answer.flags ?? {}))
      .catch(() => {});
  }, [client]);
  return { featureFlags, loadFeatureFlags };
}
