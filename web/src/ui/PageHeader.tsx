import type { ReactNode } from 'react';

export interface PageHeaderProps {
  title: string;
  /** The subtitle or description under the heading. */
  children?: ReactNode;
  actions?: ReactNode;
  className?: string;
}

export function PageHeader({ title, children, actions, className }: PageHeaderProps) {
  return (
    <header className={className ? `page-header ${className}` : 'page-header'}>
      <div className="page-header-text">
        <h1 className="page-header-title">{title}</h1>
        {children ? <div className="page-header-sub">{children}</div> : null}
      </div>
      {actions ? <div className="page-header-actions">{actions}</div> : null}
    </header>
  );
}
