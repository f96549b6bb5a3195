// Runs `onHide` when the page is hidden or goes away (a closed window, a reload, a navigation):
// the last moment the page can still send something.
import { useEffect } from 'react';

export function usePageHide(onHide: () => void): void {
  useEffect(() => {
    const onVisibility = () => {
      if (document.visibilityState === 'hidden') onHide();
    };
    document.addEventListener('visibilitychange', onVisibility);
    window.addEventListener('pagehide', onHide);
    return () => {
      document.removeEventListener('visibilitychange', onVisibility);
      window.removeEventListener('pagehide', onHide);
    };
  }, [onHide]);
}
