import { useEffect, useId, useRef, useState } from 'react';
import { type BugReportBundle, type Client, messageOf } from '../api';
import { Dialog, ModalActions } from '../overlays';
import { downloadTextFile } from '../sap/views';
import { DrawnList, Icon } from '../ui';
import { BUG_REPORT_LOG_LIMIT, bugReportCounts, formatBugReport } from './model/bugReport';
import { useCopiedFlag, writeClipboard } from './useCopiedFlag';
import './support.css';

export interface BugReportDialogProps {
  client: Pick<Client, 'createBugReport'>;
  open: boolean;
  onClose: () => void;
}

interface BugReportFields {
  summary: string;
  steps: string;
  expected: string;
  actual: string;
}

const EMPTY_FIELDS: BugReportFields = { summary: '', steps: '', expected: '', actual: '' };

type Action = 'copy' | 'download';

/** Shows the engine's redacted diagnostics for review; nothing leaves the machine from here. */
export function BugReportDialog({ client, open, onClose }: BugReportDialogProps) {
  // The fields outlive a closing: the frame keeps the dialog mounted.
  const [fields, setFields] = useState<BugReportFields>(EMPTY_FIELDS);
  const [bundle, setBundle] = useState<BugReportBundle | null>(null);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState('');
  const [action, setAction] = useState<Action | null>(null);
  const running = useRef(false);
  const [copied, raiseCopied] = useCopiedFlag();
  // One controller per opening; closing aborts whatever that opening still waits for.
  const opening = useRef<AbortController | null>(null);
  const titleId = useId();
  const descriptionId = useId();

  useEffect(() => {
    if (!open) return;
    const controller = new AbortController();
    opening.current = controller;
    setLoading(true);
    setError('');
    client
      .createBugReport({ limit: BUG_REPORT_LOG_LIMIT }, controller.signal)
      .then((answer) => {
        if (controller.signal.aborted) return;
        setBundle(answer);
        setLoading(false);
      })
      .catch((failure: unknown) => {
        if (controller.signal.aborted) return;
        setError(messageOf(failure, 'bug report failed'));
        setLoading(false);
      });
    return () => {
      controller.abort();
      opening.current = null;
      running.current = false;
      setLoading(false);
      setAction(null);
    };
  }, [open, client]);

  const run = async (which: Action, deliver: (fresh: BugReportBundle) => Promise<void> | void, fallback: string) => {
    const controller = opening.current;
    if (running.current || !controller) return;
    running.current = true;
    setAction(which);
    setError('');
    try {
      const fresh = await client.createBugReport({ ...fields, limit: BUG_REPORT_LOG_LIMIT }, controller.signal);
      if (controller.signal.aborted) return;
      setBundle(fresh);
      await deliver(fresh);
    } catch (failure) {
      if (!controller.signal.aborted) setError(messageOf(failure, fallback));
    } finally {
      if (!controller.signal.aborted) {
        running.current = false;
        setAction(null);
      }
    }
  };

  const copy = () =>
    run(
      'copy',
      async (fresh) => {
        await writeClipboard(formatBugReport(fresh));
        raiseCopied();
      },
      'copy failed',
    );
  const download = () =>
    run(
      'download',
      (fresh) => downloadTextFile(`${fresh.reportId}.md`, formatBugReport(fresh), 'text/markdown'),
      'download failed',
    );

  const field = (key: keyof BugReportFields) => ({
    value: fields[key],
    onChange: (event: { target: { value: string } }) => setFields((now) => ({ ...now, [key]: event.target.value })),
  });

  return (
    <Dialog open={open} onClose={onClose} labelledBy={titleId} describedBy={descriptionId} className="support-dialog">
      <div className="support-dialog-head">
        <h2 id={titleId} className="dialog-title">
          Report a bug
        </h2>
        <button type="button" className="icon-button" aria-label="close bug report" onClick={onClose}>
          x
        </button>
      </div>
      <p id={descriptionId} className="dialog-body">
        Review sanitized logs before sharing.
      </p>
      <label className="support-field">
        <span>What happened</span>
        <input className="field" {...field('summary')} />
      </label>
      <label className="support-field">
        <span>Steps to reproduce</span>
        <textarea className="field" rows={3} {...field('steps')} />
      </label>
      <label className="support-field">
        <span>Expected behavior</span>
        <input className="field" {...field('expected')} />
      </label>
      <label className="support-field">
        <span>Actual behavior</span>
        <input className="field" {...field('actual')} />
      </label>
      {bundle ? (
        <p className="bug-report-counts" aria-live="polite">
          {bugReportCounts(bundle).map((item) => (
            <span key={item}>{item}</span>
          ))}
        </p>
      ) : null}
      <div className="bug-report-preview" role="log" aria-label="bug report log preview" tabIndex={0}>
        {loading ? (
          <span className="bug-report-preview-note">loading logs</span>
        ) : !bundle || bundle.logs.length === 0 ? (
          <span className="bug-report-preview-note">no recent logs</span>
        ) : (
          <DrawnList as="div" list="logs" rows={bundle.logs} rowSize={20}>
            {(entry) => (
              <div key={entry.id} className="bug-report-line" data-level={entry.level}>
                <span className="bug-report-line-src">{entry.src}</span>
                <span className="bug-report-line-level">{entry.level}</span>
                <span>{entry.msg}</span>
              </div>
            )}
          </DrawnList>
        )}
      </div>
      {error ? (
        <p className="support-error" role="alert">
          <Icon name="error" size={16} />
          {error}
        </p>
      ) : null}
      <ModalActions
        actions={[
          { label: copied ? 'Copied' : 'Copy report', variant: 'ghost', disabled: action !== null, onClick: copy },
          { label: 'Download report', variant: 'ghost', disabled: action !== null, onClick: download },
          { label: 'Close', variant: 'primary', onClick: onClose },
        ]}
      />
    </Dialog>
  );
}
