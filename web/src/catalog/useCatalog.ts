import { useEffect, useState } from 'react';
import type { Client, PersonaSummary } from '../api';

export interface CatalogAnswer<T> {
  items: T[];
  facets: string[];
}

export interface LoadedCatalog<T> extends CatalogAnswer<T> {
  loading: boolean;
  personas: PersonaSummary[];
}

/**
 * Loads a catalog and the personas side by side, once per mount. A failed catalog leaves it empty,
 * a failed persona list leaves none; answers after unmount are dropped.
 */
export function useCatalog<T>(
  client: Pick<Client, 'getPersonas'>,
  load: () => Promise<CatalogAnswer<T>>,
): LoadedCatalog<T> {
  const [state, setState] = useState<LoadedCatalog<T>>({ items: [], facets: [], loading: true, personas: [] });
  useEffect(() => {
    let live = true;
    load().then(
      (answer) => live && setState((s) => ({ ...s, items: answer.items, facets: answer.facets, loading: false })),
      () => live && setState((s) => ({ ...s, loading: false })),
    );
    client.getPersonas().then(
      (personas) => live && setState((s) => ({ ...s, personas })),
      () => undefined, // the inspectors fall back to the inheritance note
    );
    return () => {
      live = false;
    };
    // Loaded once per entry into the view.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);
  return state;
}
