import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { useOverlayStack } from './overlayStack';

/**
 * The one bottom-right column for toasts and the persistent surface below them. It steps left
 * by the drawer's width while a drawer is open, so it never covers the drawer's actions.
 */
export function NotificationStack({ children }: { children: ReactNode }) {
  const stack = useOverlayStack();
  return createPortal(
    <div className="notification-stack" data-drawer-open={stack.isOpen('drawer') || undefined}>
      {children}
    </div>,
    document.body,
  );
}
