// The conversation's frame: the head, the announcements, the start screen or the transcript and
// the composer in the main column, and at most one side column beside it.
import type { CSSProperties, ReactNode, RefObject } from 'react';
import type { SideKind } from './useSideColumnSizing';

export interface ChatLayoutProps {
  rootRef: RefObject<HTMLDivElement | null>;
  /** The side column open, if any, and its width. */
  side: SideKind | undefined;
  style: CSSProperties | undefined;
  head: ReactNode;
  /** Read out politely to assistive technology. */
  announcement: string;
  uploadError: string;
  body: ReactNode;
  composer: ReactNode;
  aside: ReactNode;
}

export function ChatLayout(props: ChatLayoutProps) {
  return (
    <div ref={props.rootRef} className="chat-view" style={props.style} data-side={props.side}>
      <div className="chat-main">
        {props.head}
        <a className="skip-link" href="#composer-input">
          Skip to composer
        </a>
        <div className="sr-only" role="status" aria-live="polite">
          {props.announcement}
        </div>
        {props.uploadError ? (
          <div className="frame-banner frame-banner-error" role="alert">
            {props.uploadError}
          </div>
        ) : null}
        {props.body}
        <div className="chat-composer-slot">{props.composer}</div>
      </div>
      {props.aside}
    </div>
  );
}
