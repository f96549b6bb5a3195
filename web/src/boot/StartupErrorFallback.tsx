// The crash screen of the whole frame. Every colour is inline: the stylesheet that defines the
// theme tokens may be what failed.
import { messageOf } from '../api';

export interface StartupErrorFallbackProps {
  error: unknown;
  onReload?: () => void;
}

export function StartupErrorFallback({ error, onReload = () => window.location.reload() }: StartupErrorFallbackProps) {
  return (
    <div
      role="alert"
      style={{
        position: 'fixed',
        inset: 0,
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        padding: 24,
        background: '#fafafa',
        color: '#09090b',
        fontFamily: "'Inter Variable', system-ui, sans-serif",
      }}
    >
      <div style={{ maxWidth: 560, width: '100%', display: 'flex', flexDirection: 'column', gap: 16 }}>
        <h1 style={{ margin: 0, fontSize: '1.4rem' }}>orvia failed to start</h1>
        <p style={{ margin: 0, color: '#52525b', lineHeight: 1.5 }}>
          The cockpit hit an error while booting. Reloading usually fixes a transient failure; if it persists, the
          details below show what went wrong.
        </p>
        <pre
          style={{
            margin: 0,
            padding: 12,
            background: '#e4e4e7',
            border: '1px solid #e4e4e7',
            borderRadius: 8,
            whiteSpace: 'pre-wrap',
            wordBreak: 'break-word',
            fontFamily: "'JetBrains Mono', ui-monospace, monospace",
            fontSize: '0.8rem',
          }}
        >
          {messageOf(error)}
        </pre>
        <button
          type="button"
          onClick={onReload}
          style={{
            alignSelf: 'flex-start',
            minHeight: '2.75rem',
            padding: '0 20px',
            background: '#18181b',
            border: '1px solid #18181b',
            color: '#ffffff',
            borderRadius: 10,
            fontWeight: 600,
            cursor: 'pointer',
          }}
        >
          Reload
        </button>
      </div>
    </div>
  );
}
