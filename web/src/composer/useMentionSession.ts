import { useEffect, useMemo, useRef, useState, type KeyboardEvent, type RefObject } from 'react';
import type { ComposerAddMenu } from './ChatAddMenu';
import { buildMentionList, type MentionItem } from './model/mentionList';
import { clampHighlight, isMentionListOpen, mentionKeyAction, wrapHighlight } from './model/mentionSession';
import { useMentionTrigger } from './useMentionTrigger';

export interface MentionSession {
  open: boolean;
  /** Index of the active "@", or none. */
  startIndex: number | null;
  items: MentionItem[];
  highlighted: number;
  setHighlighted: (index: number) => void;
  select: (item: MentionItem) => void;
  dismiss: () => void;
  /** Handles the list's keys; true when the key was consumed. */
  onKeyDown: (event: KeyboardEvent<HTMLTextAreaElement>) => boolean;
  popoverRef: RefObject<HTMLDivElement | null>;
}

const NONE: readonly never[] = [];

/** The composer's @-mention state: what is offered, what is highlighted, what was dismissed. */
export function useMentionSession(
  fieldRef: RefObject<HTMLTextAreaElement | null>,
  value: string,
  sources: ComposerAddMenu,
  onClearMentionToken: ((start: number, caret: number) => void) | undefined,
): MentionSession {
  const scan = useMentionTrigger(fieldRef, value);
  const [dismissedIndex, setDismissedIndex] = useState<number | null>(null);
  const [rawHighlight, setRawHighlight] = useState(0);
  const popoverRef = useRef<HTMLDivElement | null>(null);
  const open = isMentionListOpen(scan, dismissedIndex);

  const { skills = NONE, agents = NONE, connectors = NONE } = sources;
  const items = useMemo(
    () => (open ? buildMentionList(skills, agents, connectors, scan.query) : []),
    [open, skills, agents, connectors, scan.query],
  );
  const highlighted = clampHighlight(rawHighlight, items.length);

  // A new "@" starts at the first row.
  useEffect(() => setRawHighlight(0), [scan.startIndex]);

  const dismiss = () => setDismissedIndex(scan.startIndex);

  const select = (item: MentionItem) => {
    const attached = {
      skill: sources.selectedSkillIds,
      agent: sources.selectedAgentIds,
      connector: sources.selectedConnectorIds,
    }[item.kind];
    const toggle = { skill: sources.onToggleSkill, agent: sources.onToggleAgent, connector: sources.onToggleConnector }[
      item.kind
    ];
    if (!attached?.includes(item.id)) toggle?.(item.id);
    const caret = fieldRef.current?.selectionStart ?? scan.startIndex + 1 + scan.query.length;
    onClearMentionToken?.(scan.startIndex, caret);
    setDismissedIndex(null);
  };

  const dismissRef = useRef(dismiss);
  useEffect(() => {
    dismissRef.current = dismiss;
  });
  useEffect(() => {
    if (!open) return;
    const onPress = (event: MouseEvent) => {
      const target = event.target as Node | null;
      if (target && popoverRef.current?.contains(target)) return;
      dismissRef.current();
    };
    document.addEventListener('mousedown', onPress);
    return () => document.removeEventListener('mousedown', onPress);
  }, [open]);

  const onKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>): boolean => {
    if (!open) return false;
    const action = mentionKeyAction(event.key, items.length);
    switch (action.kind) {
      case 'move':
        event.preventDefault();
        setRawHighlight(wrapHighlight(highlighted, action.step, items.length));
        return true;
      case 'select':
        event.preventDefault();
        select(items[highlighted]);
        return true;
      case 'dismiss':
        dismiss();
        if (action.consume) event.preventDefault();
        return action.consume;
      case 'none':
        return false;
    }
  };

  return {
    open,
    startIndex: open ? scan.startIndex : null,
    items,
    highlighted,
    setHighlighted: setRawHighlight,
    select,
    dismiss,
    onKeyDown,
    popoverRef,
  };
}
