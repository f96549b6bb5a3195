import type { Client, PersonaSummary } from '../api';
import { useEngineRead, type EngineRead } from '../ui/views';

export interface CatalogAnswer<T> {
  items: T[];
  facets: string[];
}

export interface LoadedCatalog<T> extends CatalogAnswer<T> {
  /** The catalog's read: a failed one is shown as such, never as an empty catalog. */
  read: EngineRead<CatalogAnswer<T>>;
  personas: PersonaSummary[];
}

/**
 * Loads a catalog and the personas side by side, once per mount. A failed catalog is the view's
 * failure with "Try again"; a failed persona list leaves none. Answers after unmount are dropped.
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
    read: catalog,
    personas: personas.data ?? [],
  };
}
