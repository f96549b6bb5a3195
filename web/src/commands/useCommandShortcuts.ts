// One window-wide key listener for every command's shortcuts; it also answers while the focus is
// in a text field.
import { useEffect, useRef } from 'react';
import { commandForKeyPress, COMMANDS, type CommandContext } from './registry';

export function useCommandShortcuts(ctx: CommandContext): void {
  const latest = useRef(ctx);
  useEffect(() => {
    latest.current = ctx;
  });

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const command = commandForKeyPress(COMMANDS, event, latest.current);
      if (!command) return;
      event.preventDefault();
      command.run(latest.current);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}
