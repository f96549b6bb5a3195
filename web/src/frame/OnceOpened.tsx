// Holds a dialog of a lazily loaded area: nothing until it is first opened, then the dialog for
// good, so it keeps its state across closing like a dialog that was always mounted.
import { Suspense, useState, type ReactNode } from 'react';
import { ErrorBoundary } from '../boot/ErrorBoundary';

export function OnceOpened({ open, children }: { open: boolean; children: ReactNode }) {
  const [opened, setOpened] = useState(open);
  if (open && !opened) setOpened(true);
  if (!opened) return null;
  return <LazyPart>{children}</LazyPart>;
}

/** A lazily loaded part of the frame: nothing while its chunk loads, an error state if it fails. */
export function LazyPart({ children }: { children: ReactNode }) {
  return (
    <ErrorBoundary>
      <Suspense fallback={null}>{children}</Suspense>
    </ErrorBoundary>
  );
}
