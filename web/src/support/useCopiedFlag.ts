import { useEffect, useRef, useState } from 'react';

/** How long a copy button reads "Copied". */
export const COPIED_MS = 1500;

/** A flag that goes up on `raise` and down again after COPIED_MS. */
export function useCopiedFlag(): [boolean, () => void] {
  const [copied, setCopied] = useState(false);
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(timer.current), []);
  const raise = () => {
    setCopied(true);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setCopied(false), COPIED_MS);
  };
  return [copied, raise];
}

export async function writeClipboard(text: string): Promise<void> {
  const clipboard = navigator.clipboard as Clipboard | undefined;
  if (!clipboard?.writeText) throw new Error('copy failed');
  await clipboard.writeText(text);
}
