// The feedback form: its choices, the request it sends and what the local fallback offers.
import type { FeedbackCategory, FeedbackKind, FeedbackPriority, FeedbackRequest, FeedbackResponse } from '../../api';

/** The maker's feedback mailbox, for feedback that was only saved locally. */
export const FEEDBACK_EMAIL = 'feedback@orvia.dev';

export const FEEDBACK_KINDS: readonly { id: FeedbackKind; label: string }[] = [
  { id: 'feedback', label: 'General feedback' },
  { id: 'feature_request', label: 'Feature request' },
];

export const FEEDBACK_CATEGORIES: readonly { id: FeedbackCategory; label: string }[] = [
  { id: 'general', label: 'General' },
  { id: 'ui', label: 'UI / Usability' },
  { id: 'performance', label: 'Performance' },
  { id: 'integration', label: 'Integration / SAP' },
  { id: 'other', label: 'Other' },
];

export const FEEDBACK_PRIORITIES: readonly { id: FeedbackPriority; label: string }[] = [
  { id: 'low', label: 'Low — nice to have' },
  { id: 'medium', label: 'Medium — should have' },
  { id: 'high', label: 'High — blocking' },
];

export interface FeedbackForm {
  kind: FeedbackKind;
  category: FeedbackCategory;
  priority: FeedbackPriority;
  title: string;
  why: string;
  message: string;
  email: string;
  includeDiagnostics: boolean;
}

export const EMPTY_FEEDBACK_FORM: FeedbackForm = {
  kind: 'feedback',
  category: 'general',
  priority: 'medium',
  title: '',
  why: '',
  message: '',
  email: '',
  includeDiagnostics: true,
};

export function canSubmitFeedback(form: FeedbackForm): boolean {
  return form.message.trim() !== '';
}

/** The fields of the other kind are never sent, whatever was typed into them before a switch. */
export function feedbackRequest(form: FeedbackForm): FeedbackRequest {
  const request: FeedbackRequest = {
    kind: form.kind,
    category: form.category,
    message: form.message.trim(),
    includeDiagnostics: form.includeDiagnostics,
  };
  if (form.kind === 'feature_request') {
    const title = form.title.trim();
    const why = form.why.trim();
    if (title) request.title = title;
    if (why) request.why = why;
    request.priority = form.priority;
  }
  const email = form.email.trim();
  if (email) request.email = email;
  return request;
}

/** What "Copy" puts on the clipboard. */
export function feedbackSummary(response: FeedbackResponse): string {
  const { feedbackId, submittedAt, localPath, redactions } = response;
  return JSON.stringify({ feedbackId, submittedAt, localPath, redactions }, null, 2);
}

/** The mail link to the feedback address; the body holds the texts as typed. */
export function feedbackMailto(form: FeedbackForm, response: FeedbackResponse, address = FEEDBACK_EMAIL): string {
  const request = feedbackRequest(form);
  const subject = `[orvia feedback] ${request.kind === 'feature_request' ? 'Feature request' : 'Feedback'} — ${request.category}`;
  const typed = (text: string) => (text.trim() ? text : undefined);
  const title = request.kind === 'feature_request' ? typed(form.title) : undefined;
  const why = request.kind === 'feature_request' ? typed(form.why) : undefined;
  const email = typed(form.email);
  const lines: (string | undefined)[] = [
    `Feedback ID: ${response.feedbackId}`,
    `Submitted: ${response.submittedAt}`,
    response.localPath ? `Saved locally at: ${response.localPath}` : undefined,
    '',
    `Kind: ${request.kind}`,
    `Category: ${request.category}`,
    title ? `Title: ${title}` : undefined,
    request.priority ? `Priority: ${request.priority}` : undefined,
    '',
    'Message:',
    form.message,
    ...(why ? ['', 'Why:', why] : []),
    ...(email ? ['', `Contact: ${email}`] : []),
    ...(response.redactions.length > 0 ? ['', `Redacted: ${response.redactions.join(', ')}`] : []),
  ];
  const body = lines.filter((line) => line !== undefined).join('\n');
  return `mailto:${address}?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`;
}
