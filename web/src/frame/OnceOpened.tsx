// The frame's lazily loaded parts: the views, and the dialogs, drawer and banners around them.
// Each answers in its own place while its code loads and when the code could not be loaded; a
// failed load is asked for again on the part's next use ("Try again", another opening or visit).
import { useId, useState, type ReactNode } from 'react';
import { Drawer, Overlay } from '../overlays';
import { ErrorState, LazyPart, LoadFailedState, LoadingState } from '../ui';

/** The active view, named by its rail label in its loading and error states. */
export function LazyView({ label, children }: { label: string; children: ReactNode }) {
  return (
    <LazyPart
      loading={<LoadingState label={`Loading ${label}…`} skeleton />}
      name={label}
      broken={<ErrorState title={`${label} is unavailable.`} />}
    >
      {children}
    </LazyPart>
  );
}

/** The overlay a lazily loaded dialog is drawn in, so that it can be drawn before the dialog's code. */
export interface DialogFrame {
  /** The dialog's name; with `titled` also its heading, as the dialog itself draws it. */
  label: string;
  titled?: boolean;
  kind?: 'modal' | 'command' | 'drawer';
  /** False for a dialog that blocks until it is answered. */
  dismissible?: boolean;
  onClose: () => void;
}

/**
 * Holds a dialog of a lazily loaded area: nothing until it is first opened, then the dialog for
 * good, so it keeps its state across closing like a dialog that was always mounted. Until its code
 * has come (or when it could not be loaded), `frame` is drawn with a loading (or error) state, so an
 * opening shows at once; without `frame` (a banner) nothing is drawn until then.
 */
export function OnceOpened({ open, frame, children }: { open: boolean; frame?: DialogFrame; children: ReactNode }) {
  const [openings, setOpenings] = useState(open ? 1 : 0);
  const [wasOpen, setWasOpen] = useState(open);
  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) setOpenings((count) => count + 1);
  }
  if (openings === 0) return null;
  // A new opening lets go of a failure, so the dialog's code is asked for again.
  if (!frame) return <LazyPart resetKey={openings}>{children}</LazyPart>;
  const framed = (content: ReactNode) => (
    <FramedState frame={frame} open={open}>
      {content}
    </FramedState>
  );
  return (
    <LazyPart
      resetKey={openings}
      loading={framed(<LoadingState />)}
      failed={(retry) => framed(<LoadFailedState name={frame.label} retry={retry} />)}
      broken={framed(<ErrorState title={`${frame.label} is unavailable.`} />)}
    >
      {children}
    </LazyPart>
  );
}

function FramedState({ frame, open, children }: { frame: DialogFrame; open: boolean; children: ReactNode }) {
  const { label, titled = false, kind = 'modal', dismissible, onClose } = frame;
  const titleId = useId();
  const naming = titled ? { labelledBy: titleId } : { ariaLabel: label };
  const body = (
    <>
      {titled ? (
        <h2 id={titleId} className="dialog-title">
          {label}
        </h2>
      ) : null}
      {children}
    </>
  );
  return kind === 'drawer' ? (
    <Drawer open={open} onClose={onClose} dismissible={dismissible} {...naming}>
      {body}
    </Drawer>
  ) : (
    <Overlay open={open} onClose={onClose} kind={kind} dismissible={dismissible} {...naming}>
      {body}
    </Overlay>
  );
}
