import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useRef, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { usePopoverPanel } from './usePopoverPanel';

function box(top: number, left: number, width: number, height: number): DOMRect {
  return { top, left, width, height, bottom: top + height, right: left + width, x: left, y: top, toJSON: () => ({}) };
}

/** Gives the trigger and the panel a layout; jsdom has none. */
function layout(trigger: DOMRect, panel: () => DOMRect) {
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
    if (this.dataset.role === 'trigger') return trigger;
    if (this.dataset.role === 'panel') return panel();
    return box(0, 0, 0, 0);
  });
}

function ModelPicker({ dismissible }: { dismissible?: boolean }) {
  const [open, setOpen] = useState(false);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const anchor = usePopoverPanel({
    open,
    onClose: () => setOpen(false),
    triggerRef,
    popoverRef,
    preferPlacement: 'up',
    preferAlign: 'start',
    dismissible,
  });
  return (
    <div>
      <button ref={triggerRef} data-role="trigger" onClick={() => setOpen((o) => !o)}>
        model
      </button>
      {open ? (
        <div
          ref={popoverRef}
          data-role="panel"
          role="menu"
          aria-label="models"
          data-placement={anchor.placement}
          data-align={anchor.align}
        >
          <button role="menuitem">small</button>
          <button role="menuitem">large</button>
        </div>
      ) : null}
      <button>elsewhere</button>
    </div>
  );
}

afterEach(() => {
  window.innerWidth = 1024;
  window.innerHeight = 768;
});

describe('usePopoverPanel', () => {
  it('traps the focus, closes on Escape and gives the focus back to the trigger', async () => {
    const user = userEvent.setup();
    render(<ModelPicker />);
    const trigger = screen.getByRole('button', { name: 'model' });
    await user.click(trigger);
    expect(screen.getByRole('menuitem', { name: 'small' })).toHaveFocus();
    await user.tab();
    await user.tab();
    expect(screen.getByRole('menuitem', { name: 'small' })).toHaveFocus();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    expect(trigger).toHaveFocus();
  });

  it('closes on a press outside, not on one inside the panel or on the trigger', async () => {
    const user = userEvent.setup();
    render(<ModelPicker />);
    await user.click(screen.getByRole('button', { name: 'model' }));
    await user.click(screen.getByRole('menuitem', { name: 'large' }));
    expect(screen.getByRole('menu')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'model' }));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'model' }));
    await user.click(screen.getByRole('button', { name: 'elsewhere' }));
    expect(screen.queryByRole('menu')).not.toBeInTheDocument();
  });

  it('stays open on Escape and outside presses when not dismissible', async () => {
    const user = userEvent.setup();
    render(<ModelPicker dismissible={false} />);
    await user.click(screen.getByRole('button', { name: 'model' }));
    await user.keyboard('{Escape}');
    await user.click(screen.getByRole('button', { name: 'elsewhere' }));
    expect(screen.getByRole('menu')).toBeInTheDocument();
  });
});

describe('usePopoverAnchor through the panel', () => {
  it('flips a panel that does not fit above, and caps it only while it must', async () => {
    const user = userEvent.setup();
    window.innerWidth = 1200;
    window.innerHeight = 900;
    let panelWidth = 400;
    // 100 px above the trigger, 770 below: a 300 px panel preferred upward goes down.
    layout(box(100, 1000, 100, 30), () => box(0, 0, panelWidth, 300));
    render(<ModelPicker />);
    const trigger = screen.getByRole('button', { name: 'model' });

    await user.click(trigger);
    const menu = screen.getByRole('menu');
    expect(menu).toHaveAttribute('data-placement', 'down');
    // start has 192 px, end 1092: flips to end, no cap.
    expect(menu).toHaveAttribute('data-align', 'end');
    expect(menu.style.maxWidth).toBe('');

    await user.keyboard('{Escape}');
    panelWidth = 1150;
    await user.click(trigger);
    expect(screen.getByRole('menu').style.maxWidth).toBe('1092px');

    await user.keyboard('{Escape}');
    panelWidth = 400;
    await user.click(trigger);
    expect(screen.getByRole('menu').style.maxWidth).toBe('');
  });

  it('re-measures on resize', async () => {
    const user = userEvent.setup();
    window.innerWidth = 1200;
    window.innerHeight = 900;
    layout(box(500, 100, 100, 30), () => box(0, 0, 200, 300));
    render(<ModelPicker />);
    await user.click(screen.getByRole('button', { name: 'model' }));
    expect(screen.getByRole('menu')).toHaveAttribute('data-placement', 'up');
    window.innerHeight = 700;
    layout(box(200, 100, 100, 30), () => box(0, 0, 200, 300));
    window.dispatchEvent(new Event('resize'));
    expect(screen.getByRole('menu')).toHaveAttribute('data-placement', 'down');
  });

  it('keeps the preference when there is no layout', async () => {
    const user = userEvent.setup();
    render(<ModelPicker />);
    await user.click(screen.getByRole('button', { name: 'model' }));
    expect(screen.getByRole('menu')).toHaveAttribute('data-placement', 'up');
    expect(screen.getByRole('menu')).toHaveAttribute('data-align', 'start');
  });
});
