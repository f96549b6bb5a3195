import { useLayoutEffect, useRef, useState, type MouseEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { hideFromAssistiveTech } from './OverlayProvider';
import {
  DEFAULT_SCRIM,
  FOCUS_CONTEXT_KINDS,
  applicationRoot,
  useOverlayStack,
  type OverlayKind,
  type ScrimVariant,
} from './overlayStack';
import { useFocusTrap } from './useFocusTrap';
import { useNotificationClearance } from '../ui/notificationClearance';

export type DrawerSide = 'right' | 'left';

export interface OverlayProps {
  open: boolean;
  onClose: () => void;
  kind: OverlayKind;
  children?: ReactNode;
  className?: string;
  /** Accessible name when there is no `labelledBy`. */
  ariaLabel?: string;
  labelledBy?: string;
  describedBy?: string;
  /** False makes the overlay blocking: neither Escape nor the scrim closes it. */
  dismissible?: boolean;
  scrim?: ScrimVariant;
  /** Drawers only. */
  side?: DrawerSide;
}

/** The scrim-and-panel primitive under every dialog, drawer, palette and menu. */
export function Overlay(props: OverlayProps) {
  return props.open ? <OpenOverlay {...props} /> : null;
}

function OpenOverlay({
  onClose,
  kind,
  children,
  className,
  ariaLabel,
  labelledBy,
  describedBy,
  dismissible = true,
  scrim,
  side = 'right',
}: OverlayProps) {
  const stack = useOverlayStack();
  const { register, unregister, managed } = stack;
  const [stackId, setStackId] = useState(-1);
  const panelRef = useRef<HTMLDivElement>(null);
  const pressBeganOnScrim = useRef(false);

  useLayoutEffect(() => {
    const id = register(kind);
    setStackId(id);
    return () => unregister(id);
  }, [register, unregister, kind]);

  useLayoutEffect(() => {
    if (managed || !FOCUS_CONTEXT_KINDS.has(kind)) return;
    return hideFromAssistiveTech(applicationRoot());
  }, [managed, kind]);

  useFocusTrap(panelRef, true, dismissible ? onClose : undefined);
  // Toasts step aside for a drawer on their side of the window.
  useNotificationClearance(panelRef, 'right', kind === 'drawer' && side === 'right');

  const onScrimMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    pressBeganOnScrim.current = event.target === event.currentTarget;
    // Keep the focus in the panel: a press on the bare scrim would otherwise blur it to <body>.
    if (pressBeganOnScrim.current) event.preventDefault();
  };
  const onScrimClick = (event: MouseEvent<HTMLDivElement>) => {
    const pressed = pressBeganOnScrim.current;
    pressBeganOnScrim.current = false;
    if (pressed && event.target === event.currentTarget && dismissible) onClose();
  };

  const buried = managed && !stack.isTopmost(stackId);

  return createPortal(
    <div
      className="overlay-scrim"
      data-overlay-kind={kind}
      data-scrim={scrim ?? DEFAULT_SCRIM[kind]}
      data-side={kind === 'drawer' ? side : undefined}
      onMouseDown={onScrimMouseDown}
      onClick={onScrimClick}
    >
      <div
        ref={panelRef}
        className={className ? `overlay-panel ${className}` : 'overlay-panel'}
        role="dialog"
        aria-modal="true"
        aria-label={labelledBy ? undefined : ariaLabel}
        aria-labelledby={labelledBy}
        aria-describedby={describedBy}
        aria-hidden={buried ? 'true' : undefined}
        tabIndex={-1}
      >
        {children}
      </div>
    </div>,
    document.body,
  );
}
