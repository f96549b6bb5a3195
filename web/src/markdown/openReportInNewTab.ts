import { reportWrapperPage } from './model/reportWrapper';

/**
 * Opens the report in a new window, still inside the preview's sandbox: the window shows a wrapper
 * page whose only content is the sandboxed frame, and it keeps no reference back to this page.
 */
export function openReportInNewTab(html: string, title: string): void {
  const address = URL.createObjectURL(new Blob([reportWrapperPage(html, title)], { type: 'text/html' }));
  // Not "noopener": that returns no window, and its load could then not be awaited.
  const opened = window.open(address, '_blank');
  if (!opened) {
    URL.revokeObjectURL(address);
    return;
  }
  opened.opener = null;
  opened.addEventListener('load', () => URL.revokeObjectURL(address), { once: true });
}
