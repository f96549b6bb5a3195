import { useEffect, useRef, useState } from 'react';
import { Icon } from '../ui/Icon';

export interface CopyButtonProps {
  /** Read at click time. */
  getText: () => string;
  /** The accessible name, e.g. "copy code". */
  label: string;
  className?: string;
  icon?: boolean;
}

const COPIED_MS = 1200;

export function CopyButton({ getText, label, className, icon = false }: CopyButtonProps) {
  const [copied, setCopied] = useState(false);
  const timer = useRef<number | undefined>(undefined);

  useEffect(() => () => window.clearTimeout(timer.current), []);

  const copy = async () => {
    const clipboard = navigator.clipboard as Clipboard | undefined;
    if (!clipboard?.writeText) return;
    try {
      await clipboard.writeText(getText());
    } catch {
      return; // A refused write shows nothing, like a missing clipboard.
    }
    setCopied(true);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setCopied(false), COPIED_MS);
  };

  return (
    <button
      type="button"
      className={className ? `copy-button ${className}` : 'copy-button'}
      aria-label={label}
      data-copied={copied || undefined}
      onClick={() => void copy()}
    >
      {icon ? <Icon name={copied ? 'check' : 'copy'} size={16} /> : copied ? '✓ copied' : 'copy'}
    </button>
  );
}
