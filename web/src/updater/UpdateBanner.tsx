// The update bar at the foot of the window while an update is found, installing, ready or failed.
// It has a row of its own in the frame's layout, so it lies over no control, and the toasts rise
// above it.
import { useEffect, useRef, useState } from 'react';
import { Icon, useNotificationClearance } from '../ui';
import { errorDetail, isAuthError, withoutCheckPrefix } from './model/errors';
import {
  BANNER_ERROR_HIDE_MS,
  BANNER_REPEATED_ERROR_HIDE_MS,
  BANNER_STATUSES,
  type UseUpdaterResult,
} from './model/types';
import './updater.css';

export function UpdateBanner({ updater }: { updater: UseUpdaterResult }) {
  const { status, version, error, errorCount } = updater;
  const bar = useRef<HTMLDivElement>(null);
  const [dismissedVersion, setDismissedVersion] = useState<string | null>(null);
  const [dismissedReady, setDismissedReady] = useState<string | null>(null);
  const [dismissedError, setDismissedError] = useState<string | null>(null);
  const [hiddenError, setHiddenError] = useState<string | null>(null);
  const repeated = errorCount >= 2;
  const shown =
    BANNER_STATUSES.has(status) &&
    !(status === 'available' && dismissedVersion === version) &&
    !(status === 'ready-to-restart' && dismissedReady === version) &&
    !(status === 'error' && (dismissedError === (error ?? '') || hiddenError === (error ?? '')));
  useNotificationClearance(bar, 'bottom', shown);

  useEffect(() => {
    setHiddenError(null);
    if (status !== 'error') return;
    const hide = setTimeout(
      () => setHiddenError(error ?? ''),
      repeated ? BANNER_REPEATED_ERROR_HIDE_MS : BANNER_ERROR_HIDE_MS,
    );
    return () => clearTimeout(hide);
  }, [status, error, repeated]);

  if (!shown) return null;

  return (
    <div ref={bar} className="update-banner" role={status === 'error' ? 'alert' : 'status'} aria-live="polite">
      <span className="update-banner-glyph" aria-hidden="true">
        ⬇
      </span>
      <BannerBody updater={updater} repeated={repeated} />
      {status === 'available' && (
        <>
          <button type="button" className="btn btn-primary" onClick={updater.update}>
            Update
          </button>
          <DismissButton label="dismiss update notification" onClick={() => setDismissedVersion(version)} />
        </>
      )}
      {status === 'ready-to-restart' && (
        <>
          <button type="button" className="btn btn-primary" onClick={updater.restart}>
            Restart
          </button>
          <DismissButton label="dismiss update notification" onClick={() => setDismissedReady(version)} />
        </>
      )}
      {status === 'error' && (
        <>
          <button type="button" className="btn" onClick={updater.checkNow}>
            Retry
          </button>
          <DismissButton label="dismiss error notification" onClick={() => setDismissedError(error ?? '')} />
        </>
      )}
    </div>
  );
}

function BannerBody({ updater, repeated }: { updater: UseUpdaterResult; repeated: boolean }) {
  const { status, version, error, tokenSet, downloadProgress } = updater;
  switch (status) {
    case 'available':
      return <span className="update-banner-text">Update {version} available</span>;
    case 'downloading': {
      const percent = Math.round(downloadProgress * 100);
      return (
        <span className="update-banner-text">
          Downloading {version}… {percent}%
          <progress max={100} value={percent} aria-label={`Downloading ${version}`} />
        </span>
      );
    }
    case 'installing':
      return <span className="update-banner-text">Installing {version}…</span>;
    case 'ready-to-restart':
      return <span className="update-banner-text">Update {version} ready</span>;
    default: {
      const text = error ?? '';
      return (
        <span className="update-banner-text">
          <strong>Update check failed</strong> {errorDetail(withoutCheckPrefix(text), tokenSet)}
          {!tokenSet && repeated && <span> Private release channel — add a GitHub token in Settings.</span>}
          {tokenSet && isAuthError(text) && (
            <span> The saved token was rejected — check it&apos;s a valid PAT with repo read access.</span>
          )}
        </span>
      );
    }
  }
}

function DismissButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button type="button" className="btn btn-ghost update-banner-close" aria-label={label} onClick={onClick}>
      <Icon name="close" size={16} />
    </button>
  );
}
