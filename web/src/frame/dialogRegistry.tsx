// The one list of the frame's dialogs, drawer and console: each row says how it is open, the
// frame it is drawn in while its code loads and how it is drawn. A dialog is one row plus its area.
import type { ReactNode } from 'react';
import type { Client } from '../api';
import type { CommandContext, DialogId } from '../commands';
import type { DebugLoggerHandle } from '../diagnostics';
import type { RunsOverview } from '../runs';
import type { SettingsWrites } from '../settings';
import { LazyPart, lazyComponent, type LazyArea } from '../ui';
import { devtoolsArea, legalArea, paletteArea, runsArea, sapArea, supportArea } from './areaLoaders';
import { OnceOpened, type DialogFrame } from './OnceOpened';
import type { OpenDialogs } from './useOpenDialogs';
import type { View } from './viewRegistry';

const SAPSystemLogin = lazyComponent(sapArea, (area) => area.SAPSystemLogin);
const RunLogDrawer = lazyComponent(runsArea, (area) => area.RunLogDrawer);
const DebugConsole = lazyComponent(devtoolsArea, (area) => area.DebugConsole);
const BugReportDialog = lazyComponent(supportArea, (area) => area.BugReportDialog);
const LegalGateDialog = lazyComponent(legalArea, (area) => area.LegalGateDialog);
const FeedbackDialog = lazyComponent(supportArea, (area) => area.FeedbackDialog);
const CommandMenu = lazyComponent(paletteArea, (area) => area.CommandMenu);

/** What a dialog's row receives from the frame. */
export interface DialogContext {
  client: Client;
  /** The frame's settings document, which the SAP wizard writes a new system into. */
  settings: SettingsWrites;
  dialogs: OpenDialogs;
  runs: RunsOverview;
  /** What the palette's commands run against, and the views it offers as recent. */
  commandContext: CommandContext;
  recentViews: readonly View[];
  onSAPConnected(): void;
  debugTools: { available: boolean; logger: DebugLoggerHandle | null };
  /** The legal terms still wait for an answer. */
  legalGateOpen: boolean;
  acceptLegalTerms(): void;
  showLegal(): void;
  feedbackCloud: boolean;
}

/** What every dialog of a row is drawn with: the one close convention of the frame's dialogs. */
interface DialogState {
  open: boolean;
  onClose(): void;
}

interface DialogRow {
  id: string;
  /** The chunk its code comes with, on first opening or prefetched. */
  area: LazyArea<unknown>;
  isOpen(ctx: DialogContext): boolean;
  close(ctx: DialogContext): void;
  /** Drawn while its code loads; without it nothing is drawn until then. */
  frame?: Omit<DialogFrame, 'onClose'>;
  /** Drawn only while open, afresh each time; the others stay mounted from their first opening. */
  whileOpen?: boolean;
  render(ctx: DialogContext, dialog: DialogState): ReactNode;
}

/** A dialog of the frame's open-dialog state. */
const byId = (id: DialogId) => ({
  id,
  isOpen: (ctx: DialogContext) => ctx.dialogs.isOpen(id),
  close: (ctx: DialogContext) => ctx.dialogs.close(id),
});

const DIALOGS: readonly DialogRow[] = [
  {
    ...byId('sap-login'),
    area: sapArea,
    frame: { label: 'New SAP Connection', titled: true },
    render: (ctx, dialog) => (
      <SAPSystemLogin {...dialog} client={ctx.client} settings={ctx.settings} onConnected={ctx.onSAPConnected} />
    ),
  },
  {
    id: 'run-logs',
    area: runsArea,
    isOpen: (ctx) => ctx.runs.logDrawerOpen,
    close: (ctx) => ctx.runs.closeDrawer(),
    frame: { label: 'Run logs', kind: 'drawer' },
    render: (ctx, dialog) => (
      <RunLogDrawer
        {...dialog}
        client={ctx.client}
        runId={ctx.runs.logDrawerRunId}
        onShowFullView={ctx.runs.showFullView}
      />
    ),
  },
  {
    ...byId('debug-console'),
    area: devtoolsArea,
    isOpen: (ctx) => ctx.debugTools.available && ctx.dialogs.isOpen('debug-console'),
    whileOpen: true,
    render: (ctx, dialog) => (
      <DebugConsole client={ctx.client} onClose={dialog.onClose} logger={ctx.debugTools.logger ?? undefined} />
    ),
  },
  {
    ...byId('bug-report'),
    area: supportArea,
    frame: { label: 'Report a bug', titled: true },
    render: (ctx, dialog) => <BugReportDialog {...dialog} client={ctx.client} />,
  },
  {
    id: 'legal-gate',
    area: legalArea,
    isOpen: (ctx) => ctx.legalGateOpen,
    // It closes only by being answered.
    close: () => {},
    frame: { label: 'Terms of Use & Disclaimer', titled: true, dismissible: false },
    render: (ctx, dialog) => (
      <LegalGateDialog open={dialog.open} onAccept={ctx.acceptLegalTerms} onOpenLegalView={ctx.showLegal} />
    ),
  },
  {
    ...byId('feedback'),
    area: supportArea,
    frame: { label: 'Send feedback', titled: true },
    render: (ctx, dialog) => <FeedbackDialog {...dialog} client={ctx.client} cloud={ctx.feedbackCloud} />,
  },
  {
    ...byId('command-palette'),
    area: paletteArea,
    frame: { label: 'Command palette', kind: 'command' },
    render: (ctx, dialog) => <CommandMenu {...dialog} context={ctx.commandContext} recentViews={ctx.recentViews} />,
  },
];

/** Every chunk of a dialog. */
export const DIALOG_AREAS: readonly LazyArea<unknown>[] = [...new Set(DIALOGS.map((row) => row.area))];

function FrameDialog({ row, ctx }: { row: DialogRow; ctx: DialogContext }) {
  const dialog: DialogState = { open: row.isOpen(ctx), onClose: () => row.close(ctx) };
  if (row.whileOpen) return dialog.open ? <LazyPart>{row.render(ctx, dialog)}</LazyPart> : null;
  return (
    <OnceOpened open={dialog.open} frame={row.frame && { ...row.frame, onClose: dialog.onClose }}>
      {row.render(ctx, dialog)}
    </OnceOpened>
  );
}

/** Every dialog of the frame, in its stacking order. */
export function FrameDialogs({ ctx }: { ctx: DialogContext }) {
  return DIALOGS.map((row) => <FrameDialog key={row.id} row={row} ctx={ctx} />);
}
