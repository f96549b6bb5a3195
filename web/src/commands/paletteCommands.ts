// The palette's list, made at each opening: the recent views' jumps, then every allowed command.
import type { View } from '../flags';
import type { Command } from './model/paletteModel';
import { COMMANDS, type CommandContext } from './registry';

export function paletteCommands(ctx: CommandContext, recentViews: readonly View[]): Command[] {
  const rows = COMMANDS.filter((row) => row.inPalette && row.available(ctx));
  const listed: Command[] = rows.map((row) => ({
    id: row.id,
    label: row.label,
    hint: row.hint,
    keywords: row.keywords,
    run: () => row.run(ctx),
  }));
  // The first recent view is the one shown, so it is not offered again.
  const recent = recentViews.slice(1).flatMap((view) => {
    const at = rows.findIndex((row) => row.view === view);
    return at < 0 ? [] : [{ ...listed[at], id: `recent-${listed[at].id}`, hint: 'recent' }];
  });
  return [...recent, ...listed];
}
