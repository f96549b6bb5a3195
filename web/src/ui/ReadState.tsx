// What a view draws for one engine read: the answer once there is one, the loading scaffold until
// then, and a failed read as the error scaffold with "Try again" in the answer's own place (above
// the last answer, which stays), never as an empty list or text.
import type { ReactNode } from 'react';
import { messageOf } from '../api';
import type { EngineRead } from './useEngineRead';
import { ErrorState, LoadingState } from './ViewState';

export interface ReadStateProps<T> {
  read: EngineRead<T>;
  /** The failure's title, e.g. "Runs could not be loaded."; the error's text stands below it. */
  failure: string;
  /** Drawn until the first answer; the plain loading scaffold when absent. */
  loading?: ReactNode;
  className?: string;
  children(data: T): ReactNode;
}

export function ReadState<T>({ read, failure, loading, className, children }: ReadStateProps<T>) {
  const failed = read.failed ? (
    <ErrorState
      title={failure}
      detail={messageOf(read.error)}
      retry={{ label: 'Try again', onClick: () => void read.reload() }}
      className={className}
    />
  ) : null;
  if (read.data === undefined) return failed ?? loading ?? <LoadingState className={className} />;
  return (
    <>
      {failed}
      {children(read.data)}
    </>
  );
}
