import { useEffect, useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { CatalogIcon, Icon } from '../ui';
import type { CaretCoords } from './model/caret';
import type { MentionItem } from './model/mentionList';
import { placeMentionList } from './model/mentionPlacement';

export interface MentionPopoverProps {
  items: readonly MentionItem[];
  highlightedIndex: number;
  onSelect: (item: MentionItem) => void;
  onHover: (index: number) => void;
  onClose: () => void;
  caretCoords: CaretCoords | null;
  /** The text field's line height, to open below the caret's line. */
  lineHeight?: number;
  popoverRef?: RefObject<HTMLDivElement | null>;
  id?: string;
}

const viewportSize = () => ({ width: window.innerWidth, height: window.innerHeight });

/** The list of mention candidates, floating at the caret. */
export function MentionPopover({
  items,
  highlightedIndex,
  onSelect,
  onHover,
  onClose,
  caretCoords,
  lineHeight = 20,
  popoverRef,
  id = 'composer-mentions',
}: MentionPopoverProps) {
  const ownRef = useRef<HTMLDivElement | null>(null);
  const listRef = useRef<HTMLUListElement | null>(null);
  const [size, setSize] = useState<{ width: number; height: number } | null>(null);
  const [viewport, setViewport] = useState(viewportSize);

  const setRefs = (el: HTMLDivElement | null) => {
    ownRef.current = el;
    if (popoverRef) popoverRef.current = el;
  };

  useLayoutEffect(() => {
    const measure = () => {
      const el = ownRef.current;
      if (!el) return;
      const box = el.getBoundingClientRect();
      setSize((prev) => (prev && prev.width === box.width && prev.height === box.height ? prev : box));
      setViewport((prev) => {
        const next = viewportSize();
        return prev.width === next.width && prev.height === next.height ? prev : next;
      });
    };
    measure();
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, [items.length]);

  useEffect(() => {
    const row = listRef.current?.children[highlightedIndex] as HTMLElement | undefined;
    row?.scrollIntoView?.({ block: 'nearest' });
  }, [highlightedIndex, items]);

  const { top, left } = placeMentionList({
    caret: caretCoords,
    lineHeight,
    list: size && size.height > 0 ? { width: size.width, height: size.height } : null,
    viewport,
  });

  return (
    <div
      ref={setRefs}
      className="mention-popover"
      style={{ top, left }}
      // Rows are clicked without taking the focus (and the caret) from the text field.
      onMouseDown={(event) => event.preventDefault()}
    >
      <ul ref={listRef} id={id} role="listbox" aria-label="Mention a skill, agent, or connector">
        {items.map((item, index) => (
          <li
            key={`${item.kind}:${item.id}`}
            id={`${id}-${index}`}
            role="option"
            aria-selected={index === highlightedIndex}
            className="mention-row"
            onMouseEnter={() => onHover(index)}
            onClick={() => onSelect(item)}
          >
            <span className="mention-icon">
              {item.icon ? <CatalogIcon emoji={item.icon} /> : <Icon name="plug" size={16} />}
            </span>
            <span className="mention-text">
              <span className="mention-title">{item.title}</span>
              {item.description ? <span className="mention-description">{item.description}</span> : null}
            </span>
            <span className="mention-kind">{item.kind}</span>
          </li>
        ))}
      </ul>
      {items.length === 0 ? <p className="mention-empty">No matches.</p> : null}
      <button type="button" className="sr-only" onClick={onClose}>
        Close mention list
      </button>
    </div>
  );
}
