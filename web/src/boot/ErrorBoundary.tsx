import { Component, type ErrorInfo, type ReactNode } from 'react';
import { ErrorState } from '../ui';
import { messageOf } from '../api';

export interface ErrorBoundaryProps {
  children?: ReactNode;
  /** A ready node, or a function of the caught error. */
  fallback?: ReactNode | ((error: unknown) => ReactNode);
}

interface ErrorBoundaryState {
  caught: { error: unknown } | null;
}

/** Keeps a render error inside the subtree it happened in. */
export class ErrorBoundary extends Component<ErrorBoundaryProps, ErrorBoundaryState> {
  override state: ErrorBoundaryState = { caught: null };

  static getDerivedStateFromError(error: unknown): ErrorBoundaryState {
    return { caught: { error } };
  }

  override componentDidCatch(error: unknown, info: ErrorInfo): void {
    console.error('render error:', error, info.componentStack);
  }

  override render(): ReactNode {
    const { caught } = this.state;
    if (!caught) return this.props.children;
    const { fallback } = this.props;
    if (typeof fallback === 'function') return fallback(caught.error);
    if (fallback !== undefined) return fallback;
    return <ErrorState title="This panel could not be displayed." detail={messageOf(caught.error)} />;
  }
}
