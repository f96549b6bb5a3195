import { useEffect, useRef, useState } from 'react';
import { Icon, LoadingState } from '../ui';
import { readPreviewHeight } from './model/previewHeight';
import { REPORT_SANDBOX } from './model/reportWrapper';
import { openReportInNewTab } from './openReportInNewTab';
import './htmlPreview.css';

export interface HTMLPreviewPanelProps {
  /** The self-contained page; empty while it is not ready. */
  html: string;
  title: string;
  onClose?: () => void;
  onSave?: () => void;
}

/** Runs a report's own scripts in a frame of an opaque origin, sized by the report's height messages. */
export function HTMLPreviewPanel({ html, title, onClose, onSave }: HTMLPreviewPanelProps) {
  const [rebuild, setRebuild] = useState(0);
  const [height, setHeight] = useState<number | undefined>(undefined);
  const frame = useRef<HTMLIFrameElement>(null);
  const empty = html === '';

  useEffect(() => {
    const onMessage = (event: MessageEvent) => {
      const own = frame.current?.contentWindow;
      if (!own || event.source !== own) return;
      const h = readPreviewHeight(event.data);
      if (h !== undefined) setHeight(h);
    };
    window.addEventListener('message', onMessage);
    return () => window.removeEventListener('message', onMessage);
  }, []);

  return (
    <section className="html-preview" aria-label={title}>
      <div className="html-preview-toolbar">
        <button type="button" className="btn btn-ghost" title="Reload preview" onClick={() => setRebuild((n) => n + 1)}>
          <Icon name="regenerate" size={16} />
          Refresh
        </button>
        <button
          type="button"
          className="btn btn-ghost"
          title="Open in new tab"
          disabled={empty}
          onClick={() => openReportInNewTab(html, title)}
        >
          <Icon name="arrow-up-right" size={16} />
          Open in new tab
        </button>
        {onSave ? (
          <button type="button" className="btn btn-ghost" title="Save as dashboard" disabled={empty} onClick={onSave}>
            <Icon name="dashboard" size={16} />
            Save
          </button>
        ) : null}
        <span className="html-preview-title">{title}</span>
        {onClose ? (
          <button
            type="button"
            className="icon-button"
            aria-label="Close preview"
            title="Close preview"
            onClick={onClose}
          >
            <Icon name="close" size={16} />
          </button>
        ) : null}
      </div>
      <div className="html-preview-body">
        {empty ? (
          <LoadingState skeleton label="Preparing preview…" lines={6} />
        ) : (
          <iframe
            key={rebuild}
            ref={frame}
            className="html-preview-frame"
            title={title}
            srcDoc={html}
            sandbox={REPORT_SANDBOX}
            referrerPolicy="no-referrer"
            style={height === undefined ? undefined : { height: `${height}px` }}
          />
        )}
      </div>
    </section>
  );
}
