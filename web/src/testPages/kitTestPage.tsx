// A bare page with one dialog, one drawer (with a confirmation above it), one anchored popover
// and a loading skeleton, for the browser tests of the overlay kit.
import '../styles';
import { useRef, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { applyTheme } from '../styles/themes';
import { LoadingState, ToastProvider, useToast } from '../ui';
import { ConfirmDialog, Dialog, Drawer, ModalActions, OverlayProvider, usePopoverPanel } from '../overlays';

function DialogDemo() {
  const [open, setOpen] = useState(false);
  const close = () => setOpen(false);
  return (
    <>
      <button type="button" className="btn" onClick={() => setOpen(true)}>
        Open dialog
      </button>
      <Dialog open={open} onClose={close} labelledBy="kit-dialog-title">
        <h2 id="kit-dialog-title" className="dialog-title">
          Rename workspace
        </h2>
        <input className="field" aria-label="Workspace name" defaultValue="Finance" />
        <ModalActions
          actions={[
            { label: 'Cancel', variant: 'ghost', onClick: close },
            { label: 'Save', variant: 'primary', onClick: close },
          ]}
        />
      </Dialog>
    </>
  );
}

function DrawerDemo() {
  const [open, setOpen] = useState(false);
  const [confirming, setConfirming] = useState(false);
  const toast = useToast();
  return (
    <>
      <button type="button" className="btn" onClick={() => setOpen(true)}>
        Open drawer
      </button>
      <Drawer open={open} onClose={() => setOpen(false)} ariaLabel="Run log">
        <p>Run 42 is building.</p>
        <button type="button" className="btn" onClick={() => toast.push({ variant: 'info', text: 'Log copied' })}>
          Copy log
        </button>
        <button type="button" className="btn btn-danger" onClick={() => setConfirming(true)}>
          Delete run
        </button>
        <ConfirmDialog
          open={confirming}
          tone="danger"
          title="Delete this run?"
          message="Its log goes too."
          confirmLabel="Delete"
          onConfirm={() => toast.push({ variant: 'success', text: 'Run deleted' })}
          onClose={() => setConfirming(false)}
        />
      </Drawer>
    </>
  );
}

function PopoverDemo() {
  const [open, setOpen] = useState(false);
  const [model, setModel] = useState('small');
  const wrapperRef = useRef<HTMLDivElement>(null);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const anchor = usePopoverPanel({
    open,
    onClose: () => setOpen(false),
    triggerRef,
    popoverRef,
    wrapperRef,
    preferPlacement: 'down',
    preferAlign: 'start',
  });
  const choose = (name: string) => {
    setModel(name);
    setOpen(false);
  };
  // Sits at the bottom of the page, so a downward panel has to flip up.
  return (
    <div ref={wrapperRef} className="popover-anchor" style={{ position: 'fixed', left: 24, bottom: 24 }}>
      <button
        ref={triggerRef}
        type="button"
        className="btn"
        aria-haspopup="menu"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        Model: {model}
      </button>
      {open ? (
        <div
          ref={popoverRef}
          className="popover-panel"
          role="menu"
          aria-label="Models"
          data-placement={anchor.placement}
          data-align={anchor.align}
        >
          {['small', 'medium', 'large'].map((name) => (
            <button key={name} type="button" role="menuitem" className="btn btn-ghost" onClick={() => choose(name)}>
              {name}
            </button>
          ))}
        </div>
      ) : null}
    </div>
  );
}

function KitTestPage() {
  return (
    <OverlayProvider>
      <ToastProvider>
        <main style={{ display: 'flex', gap: 12, padding: 24 }}>
          <DialogDemo />
          <DrawerDemo />
          <PopoverDemo />
        </main>
        <LoadingState skeleton lines={2} label="Loading runs…" />
      </ToastProvider>
    </OverlayProvider>
  );
}

applyTheme(new URLSearchParams(window.location.search).get('theme'));
const root = document.getElementById('root');
if (root) createRoot(root).render(<KitTestPage />);
