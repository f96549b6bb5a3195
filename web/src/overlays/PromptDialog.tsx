import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { Dialog } from './Dialog';
import { ModalActions } from './ModalActions';

export interface PromptDialogProps {
  open: boolean;
  title: string;
  message?: string;
  /** The field's accessible label. */
  label: string;
  placeholder?: string;
  confirmLabel?: string;
  cancelLabel?: string;
  initialValue?: string;
  /** Receives the trimmed value. */
  onConfirm: (value: string) => void;
  onClose: () => void;
}

/** Replaces the browser's prompt box, which the embedded web view does not show. */
export function PromptDialog(props: PromptDialogProps) {
  const titleId = useId();
  const messageId = useId();
  return (
    <Dialog
      open={props.open}
      onClose={props.onClose}
      labelledBy={titleId}
      describedBy={props.message ? messageId : undefined}
      className="prompt-dialog"
    >
      {/* Mounted per opening, so each opening starts from initialValue. */}
      <PromptBody {...props} titleId={titleId} messageId={messageId} />
    </Dialog>
  );
}

function PromptBody({
  title,
  message,
  label,
  placeholder,
  confirmLabel = 'Confirm',
  cancelLabel = 'Cancel',
  initialValue = '',
  onConfirm,
  onClose,
  titleId,
  messageId,
}: PromptDialogProps & { titleId: string; messageId: string }) {
  const [value, setValue] = useState(initialValue);
  const fieldRef = useRef<HTMLTextAreaElement>(null);
  const trimmed = value.trim();

  useEffect(() => {
    const timer = window.setTimeout(() => fieldRef.current?.focus(), 0);
    return () => window.clearTimeout(timer);
  }, []);

  const confirm = () => {
    if (trimmed === '') return;
    onConfirm(trimmed);
    onClose();
  };
  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if (event.key === 'Enter' && (event.ctrlKey || event.metaKey)) {
      event.preventDefault();
      confirm();
    }
  };

  return (
    <>
      <h2 id={titleId} className="dialog-title">
        {title}
      </h2>
      {message ? (
        <p id={messageId} className="dialog-body">
          {message}
        </p>
      ) : null}
      <textarea
        ref={fieldRef}
        className="field prompt-field"
        aria-label={label}
        placeholder={placeholder}
        value={value}
        rows={3}
        onChange={(event) => setValue(event.target.value)}
        onKeyDown={onKeyDown}
      />
      <ModalActions
        actions={[
          { label: cancelLabel, variant: 'ghost', onClick: onClose },
          { label: confirmLabel, variant: 'primary', disabled: trimmed === '', onClick: confirm },
        ]}
      />
    </>
  );
}
