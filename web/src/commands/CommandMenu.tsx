import { useEffect, useId, useMemo, useState, type KeyboardEvent } from 'react';
import { Overlay } from '../overlays';
import type { View } from '../flags';
import { clampActive, filterCommands, type Command } from './model/paletteModel';
import { paletteCommands } from './paletteCommands';
import type { CommandContext } from './registry';
import './commandMenu.css';

export interface CommandMenuProps {
  open: boolean;
  onClose: () => void;
  /** What the commands run against; the list is made from it at each opening. */
  context: CommandContext;
  recentViews: readonly View[];
  placeholder?: string;
}

export function CommandMenu({
  open,
  onClose,
  context,
  recentViews,
  placeholder = 'Search commands…',
}: CommandMenuProps) {
  return (
    <Overlay open={open} onClose={onClose} kind="command" ariaLabel="Command palette" className="command-menu">
      {open ? (
        <CommandMenuBody onClose={onClose} commands={paletteCommands(context, recentViews)} placeholder={placeholder} />
      ) : null}
    </Overlay>
  );
}

interface CommandMenuBodyProps {
  onClose: () => void;
  commands: readonly Command[];
  placeholder: string;
}

/** Mounted afresh on every opening, so the query and the active row start over. */
function CommandMenuBody({ onClose, commands, placeholder }: CommandMenuBodyProps) {
  const [query, setQuery] = useState('');
  const [active, setActive] = useState(0);
  const shown = useMemo(() => filterCommands(commands, query), [commands, query]);
  const listId = useId();

  useEffect(() => setActive((row) => clampActive(row, shown.length)), [shown]);

  const run = (command: Command | undefined) => {
    if (!command) return;
    command.run();
    onClose();
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setActive((row) => clampActive(row, shown.length, event.key === 'ArrowDown' ? 1 : -1));
    } else if (event.key === 'Enter') {
      event.preventDefault();
      run(shown[clampActive(active, shown.length)]);
    }
  };

  const activeRow = clampActive(active, shown.length);
  return (
    <>
      <input
        className="command-menu-search"
        type="text"
        aria-label="Search commands"
        placeholder={placeholder}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
        onKeyDown={onKeyDown}
        role="combobox"
        aria-expanded="true"
        aria-controls={listId}
        aria-activedescendant={shown.length ? `${listId}-${activeRow}` : undefined}
        autoComplete="off"
        spellCheck={false}
      />
      {shown.length === 0 ? (
        <p className="command-menu-empty">No matching commands</p>
      ) : (
        <ul className="command-menu-list" role="listbox" aria-label="Commands" id={listId}>
          {shown.map((command, index) => (
            <li
              key={command.id}
              id={`${listId}-${index}`}
              role="option"
              aria-selected={index === activeRow}
              className="command-menu-row"
              onMouseMove={() => setActive(index)}
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => run(command)}
            >
              <span className="command-menu-label">{command.label}</span>
              {command.hint ? <span className="command-menu-hint">{command.hint}</span> : null}
            </li>
          ))}
        </ul>
      )}
    </>
  );
}
