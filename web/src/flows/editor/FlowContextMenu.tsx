import { useEffect, useRef, type KeyboardEvent } from 'react';
import { createPortal } from 'react-dom';
import { useFocusTrap } from '../../overlays';
import { Icon, type IconName } from '../../ui';

export type FlowContextAction = 'edit' | 'duplicate' | 'delete' | 'disable' | 'add-here';

export interface FlowContextMenuProps {
  open: boolean;
  variant: 'node' | 'canvas';
  /** Viewport pixels. */
  x: number;
  y: number;
  /** The node already carries the disabled mark. */
  disabledActive?: boolean;
  onClose: () => void;
  onAction: (action: FlowContextAction) => void;
}

interface MenuItem {
  action: FlowContextAction;
  label: string;
  icon: IconName;
  danger?: boolean;
}

function menuItems(variant: 'node' | 'canvas', disabledActive: boolean): MenuItem[] {
  if (variant === 'canvas') return [{ action: 'add-here', label: 'Add node here', icon: 'plus' }];
  return [
    { action: 'edit', label: 'Edit', icon: 'edit' },
    { action: 'duplicate', label: 'Duplicate', icon: 'copy' },
    disabledActive
      ? { action: 'disable', label: 'Enable', icon: 'system-on' }
      : { action: 'disable', label: 'Disable', icon: 'system-off' },
    { action: 'delete', label: 'Delete', icon: 'trash', danger: true },
  ];
}

function menuItemsOf(menu: HTMLElement | null): HTMLButtonElement[] {
  return Array.from(menu?.querySelectorAll<HTMLButtonElement>('[role="menuitem"]') ?? []);
}

export function FlowContextMenu(props: FlowContextMenuProps) {
  return props.open ? createPortal(<OpenMenu {...props} />, document.body) : null;
}

function OpenMenu({ variant, x, y, disabledActive = false, onClose, onAction }: FlowContextMenuProps) {
  const menuRef = useRef<HTMLDivElement>(null);
  const items = menuItems(variant, disabledActive);

  // The kit's trap: the first item takes the focus, Escape closes the menu wherever the focus is,
  // and the focus goes back where it was.
  useFocusTrap(menuRef, true, onClose);

  useEffect(() => {
    // Any press outside, right-clicks included, closes the menu before the next one may open.
    const onPointerDown = (event: PointerEvent) => {
      if (!menuRef.current?.contains(event.target as globalThis.Node)) onClose();
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    return () => document.removeEventListener('pointerdown', onPointerDown, true);
  }, [onClose]);

  const onKeyDown = (event: KeyboardEvent) => {
    const list = menuItemsOf(menuRef.current);
    const at = list.indexOf(document.activeElement as HTMLButtonElement);
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const delta = event.key === 'ArrowDown' ? 1 : -1;
      list[(at + delta + list.length) % list.length]?.focus();
    }
  };

  return (
    <div
      ref={menuRef}
      className="flow-menu"
      role="menu"
      aria-label={variant === 'node' ? 'Node actions' : 'Canvas actions'}
      style={{ left: x, top: y }}
      onKeyDown={onKeyDown}
      onContextMenu={(event) => event.preventDefault()}
    >
      {items.map((item) => (
        <button
          key={item.action}
          type="button"
          role="menuitem"
          className={item.danger ? 'flow-menu-item flow-menu-danger' : 'flow-menu-item'}
          onMouseEnter={(event) => event.currentTarget.focus()}
          onClick={() => onAction(item.action)}
        >
          <Icon name={item.icon} size={16} />
          <span>{item.label}</span>
        </button>
      ))}
    </div>
  );
}
