// The page "Open in new tab" shows. A document opened from an in-memory address has the
// application's origin, so it holds no script of its own: only a frame with the preview's sandbox,
// whose inline document is the report.

import { escapeHtml } from './escapeHtml';

export const REPORT_SANDBOX = 'allow-scripts allow-popups';

export function reportWrapperPage(html: string, title: string): string {
  const name = escapeHtml(title);
  return (
    '<!doctype html><html><head><meta charset="utf-8"><meta name="referrer" content="no-referrer">' +
    `<title>${name}</title>` +
    '<style>html,body{margin:0;height:100%}iframe{display:block;border:0;width:100%;height:100%}</style>' +
    `</head><body><iframe sandbox="${REPORT_SANDBOX}" referrerpolicy="no-referrer" title="${name}" ` +
    `srcdoc="${escapeHtml(html)}"></iframe></body></html>`
  );
}
