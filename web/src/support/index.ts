// Support: the bug-report dialog (diagnostics for review, copied or downloaded by the user) and
// the feedback dialog.
export { BugReportDialog, type BugReportDialogProps } from './BugReportDialog';
export { FeedbackDialog, type FeedbackDialogProps } from './FeedbackDialog';
export { formatBugReport, BUG_REPORT_LOG_LIMIT } from './model/bugReport';
export { FEEDBACK_EMAIL } from './model/feedback';
export { useCopiedFlag } from './useCopiedFlag';
