// The readiness probe's last answer and the status popover that shows it.
import { useCallback, useState } from 'react';
import type { Client, ReadinessResponse } from '../api';
import { READINESS_CHECKING, readinessChecking, readinessFailure } from './readiness';

export interface Readiness {
  readiness: ReadinessResponse;
  readinessOpen: boolean;
  setReadinessOpen(open: boolean | ((open: boolean) => boolean)): void;
  /** Probes again; a ready answer closes the popover. The last answer wins. */
  probeReadiness(): void;
}

export function useReadiness(client: Pick<Client, 'probeReadiness'>): Readiness {
  const [readiness, setReadiness] = useState<ReadinessResponse>(READINESS_CHECKING);
  const [readinessOpen, setReadinessOpen] = useState(false);

  const probeReadiness = useCallback(() => {
    setReadiness(readinessChecking);
    client
      .probeReadiness()
      .then((answer) => {
        setReadiness(answer);
        if (answer.overall === 'ready') setReadinessOpen(false);
      })
      .catch((err: unknown) => setReadiness(readinessFailure(err)));
  }, [client]);

  return { readiness, readinessOpen, setReadinessOpen, probeReadiness };
}
