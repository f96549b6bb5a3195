import type { ReactNode } from 'react';
import { Icon, type IconName } from './Icon';

function classes(base: string, extra?: string): string {
  return extra ? `${base} ${extra}` : base;
}

export interface StateAction {
  label: string;
  onClick: () => void;
}

export interface EmptyStateProps {
  title: string;
  icon?: IconName;
  children?: ReactNode;
  action?: StateAction;
  className?: string;
}

/** "No data". */
export function EmptyState({ title, icon = 'mind', children, action, className }: EmptyStateProps) {
  return (
    <div className={classes('view-state empty-state', className)}>
      <Icon name={icon} size={24} className="view-state-icon" />
      <h2 className="view-state-title">{title}</h2>
      {children ? <div className="view-state-body">{children}</div> : null}
      {action ? (
        <button type="button" className="btn btn-primary" onClick={action.onClick}>
          {action.label}
        </button>
      ) : null}
    </div>
  );
}

export interface LoadingStateProps {
  label?: string;
  /** Shimmering placeholders instead of the glyph and label. */
  skeleton?: boolean;
  /** With `skeleton`: card-shaped placeholders, as in the catalog grids. */
  cards?: boolean;
  /** How many placeholder lines (or cards); at least one is drawn. */
  lines?: number;
  className?: string;
}

/** "Not yet". */
export function LoadingState({
  label = 'Loading…',
  skeleton = false,
  cards = false,
  lines = 3,
  className,
}: LoadingStateProps) {
  const count = Math.max(1, Math.floor(lines));
  if (!skeleton) {
    return (
      <div className={classes('view-state loading-state', className)} role="status" aria-live="polite">
        <Icon name="checking" size={20} className="view-state-icon" />
        <span>{label}</span>
      </div>
    );
  }
  return (
    <div className={classes(cards ? 'skeleton-cards' : 'skeleton-panel', className)} role="status" aria-live="polite">
      <span className="sr-only">{label}</span>
      {Array.from({ length: count }, (_, index) =>
        cards ? (
          <div key={index} className="skeleton-card" aria-hidden="true">
            <div className="skeleton-line skeleton-line-title" />
            <div className="skeleton-line" />
            <div className="skeleton-line skeleton-line-short" />
          </div>
        ) : (
          <div key={index} className="skeleton-line" aria-hidden="true" />
        ),
      )}
    </div>
  );
}

export interface ErrorStateProps {
  title: string;
  detail?: ReactNode;
  icon?: IconName;
  retry?: StateAction;
  className?: string;
}

/** "It broke". The glyph always accompanies the title, so it is never told by colour alone. */
export function ErrorState({ title, detail, icon = 'error', retry, className }: ErrorStateProps) {
  return (
    <div className={classes('view-state error-state', className)} role="alert">
      <div className="error-state-title">
        <Icon name={icon} size={20} className="view-state-icon" />
        <h2 className="view-state-title">{title}</h2>
      </div>
      {detail ? <div className="view-state-body">{detail}</div> : null}
      {retry ? (
        <button type="button" className="btn" onClick={retry.onClick}>
          {retry.label}
        </button>
      ) : null}
    </div>
  );
}
