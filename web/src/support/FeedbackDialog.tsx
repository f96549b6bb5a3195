import { useEffect, useId, useRef, useState, type KeyboardEvent } from 'react';
import { type Client, type FeedbackResponse, messageOf } from '../api';
import { Dialog, ModalActions } from '../overlays';
import { Icon, useOptionalToast, useSaves } from '../ui';
import {
  EMPTY_FEEDBACK_FORM,
  FEEDBACK_CATEGORIES,
  FEEDBACK_KINDS,
  FEEDBACK_PRIORITIES,
  canSubmitFeedback,
  feedbackMailto,
  feedbackRequest,
  feedbackSummary,
  type FeedbackForm,
} from './model/feedback';
import { writeClipboard } from './useCopiedFlag';
import './support.css';

export interface FeedbackDialogProps {
  client: Pick<Client, 'submitFeedback'>;
  open: boolean;
  onClose: () => void;
  /** The hosted feedback service is available. */
  cloud?: boolean;
}

/** The form whose sending failed after the dialog was closed, kept for its next opening. */
const UNSENT = 'feedback';

/** Sends feedback to the engine, which delivers it or saves it locally. */
export function FeedbackDialog({ client, open, onClose, cloud = false }: FeedbackDialogProps) {
  const [form, setForm] = useState<FeedbackForm>(EMPTY_FEEDBACK_FORM);
  const [sending, setSending] = useState(false);
  const [error, setError] = useState('');
  const [result, setResult] = useState<FeedbackResponse | null>(null);
  const toast = useOptionalToast();
  const titleId = useId();
  const descriptionId = useId();
  const kindName = useId();
  const saves = useSaves();
  const shown = useRef(open);

  // Every opening starts from the defaults, or from a form whose sending failed once it was closed.
  useEffect(() => {
    shown.current = open;
    if (!open) return;
    const unsent = saves.kept<FeedbackForm>(UNSENT);
    setForm(unsent?.value ?? EMPTY_FEEDBACK_FORM);
    setError(unsent?.failure ?? '');
    setResult(null);
    // A form still on its way is shown as sending, until that sending ends.
    setSending(unsent?.saving === true);
    if (!unsent?.saving) return;
    return saves.onSettled(UNSENT, () => {
      const left = saves.kept<FeedbackForm>(UNSENT);
      setSending(false);
      setError(left?.failure ?? '');
      if (!left) setForm(EMPTY_FEEDBACK_FORM);
    });
  }, [open, saves]);

  const change = (changes: Partial<FeedbackForm>) =>
    setForm((now) => {
      const next = { ...now, ...changes };
      saves.track(UNSENT, next);
      return next;
    });
  const submittable = canSubmitFeedback(form) && !sending;

  const submit = async () => {
    if (!submittable) return;
    setError('');
    setSending(true);
    // Closed before the answer came: a failure is toasted and the form kept for the next opening.
    const outcome = await saves.run({
      failure: 'Feedback not sent',
      task: async () => {
        const answer = await client.submitFeedback(feedbackRequest(form));
        if (answer.delivered) toast?.push({ variant: 'success', text: 'Thanks for your feedback' });
        return answer;
      },
      keep: { key: UNSENT, value: form },
      stillShown: () => shown.current,
      explain: (failure) => messageOf(failure, 'feedback failed'),
    });
    setSending(false);
    if (!outcome) return;
    if (!outcome.ok) setError(outcome.text);
    else if (outcome.value.delivered) onClose();
    else setResult(outcome.value);
  };

  const submitOnEnter = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    void submit();
  };

  const copySummary = async () => {
    if (!result?.localPath) return;
    setError('');
    try {
      await writeClipboard(feedbackSummary(result));
      toast?.push({ variant: 'info', text: 'Copied to clipboard' });
    } catch {
      setError('copy failed');
    }
  };

  const featureRequest = form.kind === 'feature_request';
  const errorLine = error ? (
    <p className="support-error" role="alert">
      <Icon name="error" size={16} />
      {error}
    </p>
  ) : null;

  return (
    <Dialog open={open} onClose={onClose} labelledBy={titleId} describedBy={descriptionId} className="support-dialog">
      <div className="support-dialog-head">
        <h2 id={titleId} className="dialog-title">
          Send feedback
        </h2>
        <button type="button" className="icon-button" aria-label="close feedback" onClick={onClose}>
          x
        </button>
      </div>
      <p id={descriptionId} className="dialog-body">
        Tell us what's working, what's not, or what you wish orvia could do.
      </p>
      {result ? (
        <div className="feedback-result">
          <p>
            Saved locally at: <code>{result.localPath}</code>
          </p>
          <p className="dialog-body">
            Cloud feedback isn't configured in this build. Copy the report below or email it to us.
          </p>
          <div className="feedback-result-actions">
            <button type="button" className="btn btn-ghost" onClick={() => void copySummary()}>
              <Icon name="copy" size={16} />
              Copy
            </button>
            <a className="btn btn-ghost" href={feedbackMailto(form, result)}>
              Email
            </a>
          </div>
          {result.redactions.length > 0 ? (
            <details className="feedback-redactions">
              <summary>Redacted: {result.redactions.join(', ')}</summary>
              <p>These categories were scrubbed from your message before it was sent:</p>
              <ul>
                {result.redactions.map((category) => (
                  <li key={category}>{category}</li>
                ))}
              </ul>
            </details>
          ) : null}
          {errorLine}
          <ModalActions actions={[{ label: 'Done', variant: 'primary', onClick: onClose }]} />
        </div>
      ) : (
        <form
          className="feedback-form"
          onSubmit={(event) => {
            event.preventDefault();
            void submit();
          }}
        >
          <div className="feedback-kinds" role="radiogroup" aria-label="feedback type">
            {FEEDBACK_KINDS.map((kind) => (
              <label key={kind.id}>
                <input
                  type="radio"
                  name={kindName}
                  checked={form.kind === kind.id}
                  onChange={() => change({ kind: kind.id })}
                />
                {kind.label}
              </label>
            ))}
          </div>
          <label className="support-field">
            <span>Category</span>
            <select
              className="field"
              value={form.category}
              onChange={(event) => change({ category: event.target.value as FeedbackForm['category'] })}
            >
              {FEEDBACK_CATEGORIES.map((category) => (
                <option key={category.id} value={category.id}>
                  {category.label}
                </option>
              ))}
            </select>
          </label>
          {featureRequest ? (
            <>
              <label className="support-field">
                <span>Title</span>
                <input
                  className="field"
                  placeholder="Short summary of the request"
                  value={form.title}
                  onChange={(event) => change({ title: event.target.value })}
                  onKeyDown={submitOnEnter}
                />
              </label>
              <label className="support-field">
                <span>Why</span>
                <textarea
                  className="field"
                  rows={2}
                  placeholder="What problem does this solve?"
                  value={form.why}
                  onChange={(event) => change({ why: event.target.value })}
                />
              </label>
              <label className="support-field">
                <span>Priority</span>
                <select
                  className="field"
                  value={form.priority}
                  onChange={(event) => change({ priority: event.target.value as FeedbackForm['priority'] })}
                >
                  {FEEDBACK_PRIORITIES.map((priority) => (
                    <option key={priority.id} value={priority.id}>
                      {priority.label}
                    </option>
                  ))}
                </select>
              </label>
            </>
          ) : null}
          <label className="support-field">
            <span>Message</span>
            <textarea
              className="field"
              rows={4}
              required
              placeholder={featureRequest ? 'Describe the feature you want…' : 'What would you like to share?'}
              value={form.message}
              onChange={(event) => change({ message: event.target.value })}
            />
          </label>
          <label className="support-field">
            <span>Email (optional)</span>
            <input
              className="field"
              type="email"
              placeholder="if you want a reply"
              value={form.email}
              onChange={(event) => change({ email: event.target.value })}
              onKeyDown={submitOnEnter}
            />
          </label>
          <label className="feedback-check">
            <input
              type="checkbox"
              checked={form.includeDiagnostics}
              onChange={(event) => change({ includeDiagnostics: event.target.checked })}
            />
            Include app version &amp; OS
          </label>
          <p className="modal-actions-helper">
            Your message is sanitized (secrets, tokens, hosts scrubbed) before it leaves your machine.
          </p>
          {errorLine}
          <ModalActions
            actions={[
              { label: 'Cancel', variant: 'ghost', onClick: onClose },
              {
                label: sending ? 'Sending…' : cloud ? 'Send' : 'Save locally',
                variant: 'primary',
                loading: sending,
                disabled: !submittable,
                onClick: () => void submit(),
              },
            ]}
          />
        </form>
      )}
    </Dialog>
  );
}
