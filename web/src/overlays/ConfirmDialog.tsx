import { useId, type ReactNode } from 'react';
import { Icon } from '../ui/Icon';
import { Dialog } from './Dialog';
import { ModalActions } from './ModalActions';

export type ConfirmTone = 'default' | 'danger';

export interface ConfirmDialogProps {
  open: boolean;
  title: string;
  message: ReactNode;
  confirmLabel?: string;
  cancelLabel?: string;
  tone?: ConfirmTone;
  onConfirm: () => void;
  /** Every dismissal, and right after onConfirm. */
  onClose: () => void;
}

/**
 * Replaces the browser's confirm box. Cancel comes first and so holds the focus: a stray Enter
 * never confirms a destructive action.
 */
export function ConfirmDialog({
  open,
  title,
  message,
  confirmLabel = 'Confirm',
  cancelLabel = 'Cancel',
  tone = 'default',
  onConfirm,
  onClose,
}: ConfirmDialogProps) {
  const titleId = useId();
  const messageId = useId();
  const danger = tone === 'danger';
  return (
    <Dialog open={open} onClose={onClose} labelledBy={titleId} describedBy={messageId} className="confirm-dialog">
      <h2 id={titleId} className="dialog-title">
        {danger ? <Icon name="error" size={18} className="dialog-title-icon" /> : null}
        {title}
      </h2>
      <div id={messageId} className="dialog-body">
        {message}
      </div>
      <ModalActions
        actions={[
          { label: cancelLabel, variant: 'ghost', onClick: onClose },
          {
            label: confirmLabel,
            variant: danger ? 'danger' : 'primary',
            icon: danger ? 'trash' : undefined,
            onClick: () => {
              onConfirm();
              onClose();
            },
          },
        ]}
      />
    </Dialog>
  );
}
