import { Icon } from '../ui/Icon';
import { Overlay, type OverlayProps } from './Overlay';

export interface DrawerProps extends Omit<OverlayProps, 'kind'> {
  closeLabel?: string;
}

/** A side panel. Its close button comes first, so every drawer has one and it takes the focus. */
export function Drawer({ closeLabel = 'Close', side = 'right', children, className, ...rest }: DrawerProps) {
  return (
    <Overlay {...rest} kind="drawer" side={side} className={className ? `drawer ${className}` : 'drawer'}>
      <button type="button" className="drawer-close icon-button" aria-label={closeLabel} onClick={rest.onClose}>
        <Icon name="close" size={18} />
      </button>
      {children}
    </Overlay>
  );
}
