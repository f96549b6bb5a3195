import { Component, type ErrorInfo, type ReactNode } from 'react';
import { messageOf } from '../api';
import { AreaLoadError } from './lazyArea';
import { ErrorState } from './ViewState';

export interface ErrorBoundaryProps {
  children?: ReactNode;
  /** A ready node, or a function of the caught error and of a way to draw the children again. */
  fallback?: ReactNode | ((error: unknown, retry: () => void) => ReactNode);
  /** A caught error is let go, and the children drawn again, whenever this changes. */
  resetKey?: unknown;
}

interface ErrorBoundaryState {
  caught: { error: unknown } | null;
}

/** The boundary's own panel: the error's message. */
export function ErrorPanel({ error }: { error: unknown }) {
  return <ErrorState title="This panel could not be displayed." detail={messageOf(error)} />;
}

/** Keeps a render error inside the subtree it happened in. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { caught: null };

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { caught: { error } };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('render error:', error, info.componentStack);
    // Shown now, so the next use of the part asks for its code again.
    if (error instanceof AreaLoadError) error.shown();
  }

  override componentDidUpdate(previous: ErrorBoundaryProps): void {
    if (this.state.caught && previous.resetKey !== this.props.resetKey) this.retry();
  }

  private readonly retry = () => this.setState({ caught: null });

  override render(): ReactNode {
    const { caught } = this.state;
    if (!caught) return this.props.children;
    const { fallback } = this.props;
    if (typeof fallback === 'function') return fallback(caught.error, this.retry);
    if (fallback !== undefined) return fallback;
    return <ErrorPanel error={caught.error} />;
  }
}
