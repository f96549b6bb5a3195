import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { Icon, type IconName } from './Icon';
import { NotificationStack } from './NotificationStack';

export type ToastVariant = 'success' | 'warn' | 'error' | 'info';

export interface ToastInput {
  variant: ToastVariant;
  text: string;
  /** Milliseconds until it goes by itself; 4000 when absent; 0 keeps it until dismissed. */
  durationMs?: number;
}

export interface ToastApi {
  push(toast: ToastInput): number;
  dismiss(id: number): void;
}

interface HeldToast extends ToastInput {
  id: number;
}

const DEFAULT_DURATION_MS = 4000;

/**
 * Whether toasts go by themselves after their duration. The view tests turn it off (testSetup.ts):
 * on a loaded machine a test's next look can come seconds after a toast appeared, when it has gone.
 */
export const toastTimers = { expire: true };

// The glyph tells the variant apart, never the colour alone.
const VARIANT_GLYPH: Readonly<Record<ToastVariant, { icon: IconName; title: string }>> = {
  success: { icon: 'check', title: 'Success' },
  warn: { icon: 'error', title: 'Warning' },
  error: { icon: 'siren', title: 'Error' },
  info: { icon: 'info', title: 'Information' },
};

const ToastContext = createContext<ToastApi | null>(null);

export interface ToastProviderProps {
  children?: ReactNode;
}

export function ToastProvider({ children }: ToastProviderProps) {
  const [toasts, setToasts] = useState<readonly HeldToast[]>([]);
  const nextId = useRef(1);
  const timers = useRef(new Map<number, number>());

  const dismiss = useCallback((id: number) => {
    const timer = timers.current.get(id);
    if (timer !== undefined) {
      window.clearTimeout(timer);
      timers.current.delete(id);
    }
    setToasts((prev) => (prev.some((t) => t.id === id) ? prev.filter((t) => t.id !== id) : prev));
  }, []);

  const push = useCallback(
    (toast: ToastInput) => {
      const id = nextId.current++;
      setToasts((prev) => [...prev, { ...toast, id }]);
      const duration = toast.durationMs ?? DEFAULT_DURATION_MS;
      if (duration > 0 && toastTimers.expire)
        timers.current.set(
          id,
          window.setTimeout(() => dismiss(id), duration),
        );
      return id;
    },
    [dismiss],
  );

  useEffect(() => {
    const pending = timers.current;
    return () => {
      for (const timer of pending.values()) window.clearTimeout(timer);
      pending.clear();
    };
  }, []);

  // One object for the provider's life: holders are not re-rendered by pushes.
  const api = useMemo<ToastApi>(() => ({ push, dismiss }), [push, dismiss]);

  return (
    <ToastContext.Provider value={api}>
      {children}
      <NotificationStack>
        <div className="toast-region" role="region" aria-label="Notifications" aria-live="polite">
          {toasts.map((toast) => (
            <ToastView key={toast.id} toast={toast} onDismiss={() => dismiss(toast.id)} />
          ))}
        </div>
      </NotificationStack>
    </ToastContext.Provider>
  );
}

function ToastView({ toast, onDismiss }: { toast: HeldToast; onDismiss: () => void }) {
  const glyph = VARIANT_GLYPH[toast.variant];
  return (
    <div className="toast" data-variant={toast.variant} aria-atomic="true">
      <Icon name={glyph.icon} size={18} title={glyph.title} className="toast-icon" />
      <p className="toast-text">{toast.text}</p>
      <button type="button" className="toast-close icon-button" aria-label="Dismiss notification" onClick={onDismiss}>
        <Icon name="close" size={16} />
      </button>
    </div>
  );
}

export function useToast(): ToastApi {
  const api = useContext(ToastContext);
  if (!api) throw new Error('useToast must be used within a <ToastProvider>');
  return api;
}

/** For components that are also shown outside the frame. */
export function useOptionalToast(): ToastApi | null {
  return useContext(ToastContext);
}
