// Where a lazily loaded part is drawn: it answers in its own place while its code loads and when
// the code could not be loaded, and a failed load is asked for again on the part's next use.
import { Suspense, useEffect, type ReactNode } from 'react';
import { ErrorBoundary, ErrorPanel } from './ErrorBoundary';
import { AreaLoadError, type LazyArea } from './lazyArea';
import { ErrorState } from './ViewState';

export interface LazyPartProps {
  children: ReactNode;
  /** Drawn while the code loads. */
  loading?: ReactNode;
  /** The part's name: when its code could not be loaded, "{name} could not be loaded." and "Try again". */
  name?: string;
  /**
   * Drawn when the code could not be loaded, with a way to ask again (in place of the named
   * state); without either the part stays empty until its code has come by another use.
   */
  failed?: (retry: () => void) => ReactNode;
  /** Drawn for any other error; the error boundary's panel without it. */
  broken?: ReactNode;
  /** A caught error is let go whenever this changes. */
  resetKey?: unknown;
}

export function LazyPart({ children, loading = null, name, failed, broken, resetKey }: LazyPartProps) {
  return (
    <ErrorBoundary
      resetKey={resetKey}
      fallback={(error, retry) => {
        if (!(error instanceof AreaLoadError)) return broken ?? <ErrorPanel error={error} />;
        if (failed) return failed(retry);
        if (name !== undefined) return <LoadFailedState name={name} retry={retry} />;
        return <RetryOnArrival area={error.area} retry={retry} />;
      }}
    >
      <Suspense fallback={loading}>{children}</Suspense>
    </ErrorBoundary>
  );
}

/** Nothing, until the part's code has come by another use; then the part is drawn again. */
function RetryOnArrival({ area, retry }: { area: LazyArea<unknown>; retry: () => void }) {
  useEffect(() => {
    let live = true;
    void area.whenLoaded().then(() => live && retry());
    return () => {
      live = false;
    };
  }, [area, retry]);
  return null;
}

export function LoadFailedState({ name, retry }: { name: string; retry: () => void }) {
  return <ErrorState title={`${name} could not be loaded.`} retry={{ label: 'Try again', onClick: retry }} />;
}
