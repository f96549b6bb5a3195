import { explainEngineError, type EngineErrorInput } from './engineError';

export interface EngineErrorBannerProps extends EngineErrorInput {
  openSettings: () => void;
}

export function EngineErrorBanner({ openSettings, ...input }: EngineErrorBannerProps) {
  return (
    <div className="frame-banner frame-banner-warn" role="alert">
      <strong>SAP tools unavailable.</strong> <span>{explainEngineError(input)}</span>{' '}
      <button type="button" className="link-button" onClick={openSettings}>
        Open Settings →
      </button>
    </div>
  );
}
