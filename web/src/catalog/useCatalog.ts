import type { Client, PersonaSummary } from '../api';
import { useEngineRead } from '../ui/views';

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
  // Loaded once per entry into the view.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const catalog = useEngineRead(load, []);
  // A failed persona list leaves none: the inspectors fall back to the inheritance note.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const personas = useEngineRead(() => client.getPersonas(), []);
  return {
    items: catalog.data?.items ?? [],
    facets: catalog.data?.facets ?? [],
    loading: catalog.loading,
    personas: personas.data ?? [],
  };
}
