import { render, screen, fireEvent } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState, type ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { Dialog } from './Dialog';
import { Drawer } from './Drawer';
import { Overlay } from './Overlay';
import { OverlayProvider } from './OverlayProvider';

/** Renders into an element with the application root's id, as the frame does. */
function renderApp(ui: ReactNode) {
  const root = document.createElement('div');
  root.id = 'root';
  document.body.appendChild(root);
  return render(<OverlayProvider>{ui}</OverlayProvider>, { container: root });
}

function scrimOf(dialog: HTMLElement): HTMLElement {
  return dialog.parentElement as HTMLElement;
}

/** A button that opens a dialog, the usual way overlays are reached. */
function DialogLauncher({ children, dismissible }: { children?: ReactNode; dismissible?: boolean }) {
  const [open, setOpen] = useState(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>open dialog</button>
      <Dialog open={open} onClose={() => setOpen(false)} ariaLabel="Rename" dismissible={dismissible}>
        {children ?? (
          <>
            <p>Choose a name</p>
            <button>one</button>
            <button>two</button>
            <button>three</button>
          </>
        )}
      </Dialog>
    </>
  );
}

describe('focus trap', () => {
  it('moves the focus in and keeps Tab and Shift+Tab inside', async () => {
    const user = userEvent.setup();
    renderApp(<DialogLauncher />);
    await user.click(screen.getByRole('button', { name: 'open dialog' }));
    expect(screen.getByRole('button', { name: 'one' })).toHaveFocus();
    await user.tab();
    await user.tab();
    expect(screen.getByRole('button', { name: 'three' })).toHaveFocus();
    await user.tab();
    expect(screen.getByRole('button', { name: 'one' })).toHaveFocus();
    await user.tab({ shift: true });
    expect(screen.getByRole('button', { name: 'three' })).toHaveFocus();
  });

  it('skips disabled and hidden controls', async () => {
    const user = userEvent.setup();
    renderApp(
      <DialogLauncher>
        <button disabled>off</button>
        <button hidden>gone</button>
        <div aria-hidden="true">
          <button>muted</button>
        </div>
        <button>only</button>
      </DialogLauncher>,
    );
    await user.click(screen.getByRole('button', { name: 'open dialog' }));
    const only = screen.getByRole('button', { name: 'only' });
    expect(only).toHaveFocus();
    await user.tab();
    expect(only).toHaveFocus();
  });

  it('focuses the panel itself when it has nothing focusable, and Tab keeps it there', async () => {
    const user = userEvent.setup();
    renderApp(<DialogLauncher>just text</DialogLauncher>);
    await user.click(screen.getByRole('button', { name: 'open dialog' }));
    const dialog = screen.getByRole('dialog', { name: 'Rename' });
    expect(dialog).toHaveFocus();
    await user.tab();
    expect(dialog).toHaveFocus();
  });

  it('returns the focus to the element that opened the overlay', async () => {
    const user = userEvent.setup();
    renderApp(<DialogLauncher />);
    const launcher = screen.getByRole('button', { name: 'open dialog' });
    await user.click(launcher);
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(launcher).toHaveFocus();
  });
});

/** A drawer with a button that opens a dialog above it. */
function Stacked() {
  const [drawer, setDrawer] = useState(false);
  const [dialog, setDialog] = useState(false);
  return (
    <>
      <button onClick={() => setDrawer(true)}>open drawer</button>
      <Drawer open={drawer} onClose={() => setDrawer(false)} ariaLabel="Run log">
        <button onClick={() => setDialog(true)}>open dialog</button>
        <Dialog open={dialog} onClose={() => setDialog(false)} ariaLabel="Confirm stop">
          <button>stop</button>
        </Dialog>
      </Drawer>
    </>
  );
}

describe('stacked overlays', () => {
  it('Escape closes only the topmost; the lower panel is hidden until then; focus unwinds in order', async () => {
    const user = userEvent.setup();
    renderApp(<Stacked />);
    const root = document.getElementById('root')!;
    await user.click(screen.getByRole('button', { name: 'open drawer' }));
    // The drawer's close button comes first and takes the focus.
    expect(screen.getByRole('button', { name: 'Close' })).toHaveFocus();
    expect(root).toHaveAttribute('aria-hidden', 'true');

    await user.click(screen.getByRole('button', { name: 'open dialog' }));
    expect(screen.getByRole('button', { name: 'stop' })).toHaveFocus();
    // A panel hidden from assistive technology has no accessible name, so find it by its label.
    const drawerPanel = document.querySelector<HTMLElement>('[role="dialog"][aria-label="Run log"]')!;
    expect(drawerPanel).toHaveAttribute('aria-hidden', 'true');
    expect(screen.getAllByRole('dialog')).toHaveLength(1);

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog', { name: 'Confirm stop' })).not.toBeInTheDocument();
    expect(drawerPanel).toBeInTheDocument();
    expect(drawerPanel).not.toHaveAttribute('aria-hidden');
    expect(screen.getByRole('button', { name: 'open dialog' })).toHaveFocus();

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'open drawer' })).toHaveFocus();
    expect(root).not.toHaveAttribute('aria-hidden');
  });

  it('a blocking dialog above a drawer swallows Escape without closing the drawer', async () => {
    const onDrawerClose = vi.fn();
    const onDialogClose = vi.fn();
    const user = userEvent.setup();
    const ui = (busy: boolean) => (
      <Drawer open onClose={onDrawerClose} ariaLabel="Run log">
        <Dialog open={busy} onClose={onDialogClose} dismissible={false} ariaLabel="Working">
          <button>wait</button>
        </Dialog>
      </Drawer>
    );
    const { rerender } = renderApp(ui(false));
    rerender(<OverlayProvider>{ui(true)}</OverlayProvider>);
    expect(screen.getByRole('button', { name: 'wait' })).toHaveFocus();
    await user.keyboard('{Escape}');
    expect(onDialogClose).not.toHaveBeenCalled();
    expect(onDrawerClose).not.toHaveBeenCalled();
  });

  it('a popover alone leaves the application root visible', () => {
    renderApp(
      <Overlay open kind="popover" onClose={() => {}} ariaLabel="Model">
        <button>pick</button>
      </Overlay>,
    );
    expect(document.getElementById('root')).not.toHaveAttribute('aria-hidden');
    expect(screen.getByRole('dialog', { name: 'Model' }).parentElement).toHaveAttribute('data-scrim', 'none');
  });

  it('marks drawers with their kind and side for the stylesheet', () => {
    renderApp(<Drawer open onClose={() => {}} ariaLabel="Spec" side="left" />);
    const scrim = scrimOf(screen.getByRole('dialog', { name: 'Spec' }));
    expect(scrim).toHaveAttribute('data-overlay-kind', 'drawer');
    expect(scrim).toHaveAttribute('data-side', 'left');
    expect(scrim).toHaveAttribute('data-scrim', 'subtle');
  });
});

describe('scrim', () => {
  it('closes on a press and release on the scrim itself', async () => {
    const onClose = vi.fn();
    const user = userEvent.setup();
    renderApp(
      <Dialog open onClose={onClose} ariaLabel="Rename">
        text
      </Dialog>,
    );
    await user.click(scrimOf(screen.getByRole('dialog')));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('stays open when a text selection starts in the panel and ends on the scrim', async () => {
    const onClose = vi.fn();
    const user = userEvent.setup();
    renderApp(
      <Dialog open onClose={onClose} ariaLabel="Rename">
        <p>select me</p>
      </Dialog>,
    );
    const scrim = scrimOf(screen.getByRole('dialog'));
    await user.pointer([
      { keys: '[MouseLeft>]', target: screen.getByText('select me') },
      { target: scrim },
      { keys: '[/MouseLeft]', target: scrim },
    ]);
    // However the click is routed, it must not close.
    fireEvent.click(scrim);
    expect(onClose).not.toHaveBeenCalled();
  });

  it('ignores clicks inside the panel', async () => {
    const onClose = vi.fn();
    const user = userEvent.setup();
    renderApp(
      <Dialog open onClose={onClose} ariaLabel="Rename">
        <p>body</p>
      </Dialog>,
    );
    await user.click(screen.getByText('body'));
    expect(onClose).not.toHaveBeenCalled();
  });
});

describe('blocking dialog', () => {
  it('ignores Escape and scrim clicks', async () => {
    const onClose = vi.fn();
    const user = userEvent.setup();
    renderApp(
      <Dialog open onClose={onClose} dismissible={false} ariaLabel="Accept terms">
        <button>Accept</button>
      </Dialog>,
    );
    await user.keyboard('{Escape}');
    await user.click(scrimOf(screen.getByRole('dialog')));
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.getByRole('button', { name: 'Accept' })).toHaveFocus();
  });
});

describe('without a provider', () => {
  it('hides the application root itself while a modal is open and restores it', () => {
    const root = document.createElement('div');
    root.id = 'root';
    document.body.appendChild(root);
    const { rerender } = render(<Dialog open onClose={() => {}} ariaLabel="Solo" />, { container: root });
    expect(root).toHaveAttribute('aria-hidden', 'true');
    rerender(<Dialog open={false} onClose={() => {}} ariaLabel="Solo" />);
    expect(root).not.toHaveAttribute('aria-hidden');
  });
});
