import { useRef, useState, type KeyboardEvent } from 'react';
import { Icon } from '../../ui';
import { Dialog } from '../../overlays';
import type { NodeKind } from '../model/flow';
import { KIND_ICON, KIND_LABEL } from '../model/kinds';

export interface FlowNodePickerProps {
  open: boolean;
  kinds: readonly NodeKind[];
  title?: string;
  onPick: (kind: NodeKind) => void;
  onCancel: () => void;
}

/** A modal list of node kinds with a search box; the dialog kit handles Escape and clicks outside. */
export function FlowNodePicker({ open, kinds, title = 'Add node', onPick, onCancel }: FlowNodePickerProps) {
  return (
    <Dialog open={open} onClose={onCancel} ariaLabel={title} className="flow-picker">
      <PickerBody kinds={kinds} title={title} onPick={onPick} />
    </Dialog>
  );
}

function PickerBody({ kinds, title, onPick }: Pick<FlowNodePickerProps, 'kinds' | 'onPick'> & { title: string }) {
  // Mounted afresh on every opening: empty search, nothing highlighted.
  const [query, setQuery] = useState('');
  const [highlight, setHighlight] = useState<number | null>(null);
  const optionRefs = useRef<(HTMLButtonElement | null)[]>([]);
  const needle = query.trim().toLowerCase();
  const options = kinds.filter((kind) => KIND_LABEL[kind].toLowerCase().includes(needle));

  const moveTo = (index: number) => {
    setHighlight(index);
    optionRefs.current[index]?.focus();
  };
  const step = (event: KeyboardEvent, from: number | null) => {
    const count = options.length;
    if (count === 0) return;
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      moveTo(from === null ? 0 : (from + 1) % count);
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      moveTo(from === null ? count - 1 : (from - 1 + count) % count);
    }
  };
  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      const chosen = options[highlight ?? 0];
      if (chosen) onPick(chosen);
      return;
    }
    step(event, highlight);
  };

  return (
    <div className="flow-picker-body">
      <h2 className="flow-overlay-title">{title}</h2>
      <input
        type="search"
        className="flow-input"
        aria-label="Search nodes"
        placeholder="Search…"
        value={query}
        onChange={(event) => {
          setQuery(event.target.value);
          setHighlight(null);
        }}
        onKeyDown={onSearchKey}
      />
      {options.length === 0 ? (
        <p className="flow-muted">No matches</p>
      ) : (
        <ul className="flow-picker-list" aria-label="Node types">
          {options.map((kind, index) => (
            <li key={kind}>
              <button
                type="button"
                ref={(element) => {
                  optionRefs.current[index] = element;
                }}
                className="flow-picker-option"
                data-highlighted={highlight === index ? 'true' : 'false'}
                onMouseEnter={() => setHighlight(index)}
                onFocus={() => setHighlight(index)}
                onKeyDown={(event) => step(event, index)}
                onClick={() => onPick(kind)}
              >
                <Icon name={KIND_ICON[kind]} size={16} />
                <span>{KIND_LABEL[kind]}</span>
              </button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
