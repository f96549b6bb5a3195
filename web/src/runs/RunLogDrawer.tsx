import { useRef, useState } from 'react';
import type { CodingRunSummary, CodingRunView } from '../api';
import { ConfirmDialog, Drawer, useFocusTrap } from '../overlays';
import { DrawnList } from '../ui';
import {
  COMPLETED,
  deleteTitle,
  FAILED,
  isRunInFlight,
  RUN_ACTION_LABELS,
  runMenu,
  runsIn,
  SHORT_ID_LENGTH,
  type RunAction,
} from './model/drawer';
import { ReadState } from '../ui/views';
import { ConsoleLog, RunConsole } from './RunConsole';
import { useDrawerRunList, useFullViewOpening, type RunLogDrawerClient } from './useRunLogDrawer';
import './runLog.css';

export interface RunLogDrawerProps {
  client: RunLogDrawerClient;
  open: boolean;
  runId: string | null;
  onClose: () => void;
  /** Shows the fetched run full-size. */
  onShowFullView: (run: CodingRunView) => void;
}

/**
 * The run list with each run's live console and actions. It stays mounted while the frame lives,
 * so selection and select mode outlast a close; closed, it draws, polls and streams nothing.
 */
export function RunLogDrawer({ client, open, runId, onClose, onShowFullView }: RunLogDrawerProps) {
  const { list, runs, controlling, control, remove } = useDrawerRunList(client, open);
  const fullView = useFullViewOpening(client, onShowFullView);
  const onOpenFullView = fullView.open;
  const [selected, setSelected] = useState(runId);
  const [givenRunId, setGivenRunId] = useState(runId);
  const [menuFor, setMenuFor] = useState<string | null>(null);
  const [selectMode, setSelectMode] = useState(false);
  const [checked, setChecked] = useState<ReadonlySet<string>>(new Set());
  const [confirming, setConfirming] = useState<string[] | null>(null);

  // A new run from the frame becomes the selection; the same one again leaves the user's choice.
  if (runId !== givenRunId) {
    setGivenRunId(runId);
    if (runId) setSelected(runId);
  }

  const shownRun = runs.find((run) => run.runId === selected);
  const listedChecked = runs.filter((run) => checked.has(run.runId)).map((run) => run.runId);

  const bulkDelete = (ids: string[]) => {
    if (ids.length === 0) return;
    remove(ids, { failure: 'Runs not deleted', task: () => client.bulkDeleteCodingRuns(ids) });
    setChecked(new Set());
  };

  const runAction = (run: CodingRunSummary, action: RunAction) => {
    setMenuFor(null);
    if (action === 'review') onOpenFullView(run.runId);
    else if (action === 'delete') setConfirming([run.runId]);
    else if (action === 'stop')
      control(run.runId, { failure: 'Run not stopped', task: () => client.cancelCodingRun(run.runId) });
    else if (action === 'force-stop')
      control(run.runId, { failure: 'Run not force-stopped', task: () => client.forceStopCodingRun(run.runId) });
    else control(run.runId, { failure: 'Run not restarted', task: () => client.restartCodingRun(run.runId) });
  };

  const confirmDelete = () => {
    if (!confirming) return;
    if (confirming.length === 1) {
      const [only] = confirming;
      remove(confirming, { failure: 'Run not deleted', task: () => client.deleteCodingRun(only) });
    } else bulkDelete(confirming);
  };

  const toggleChecked = (id: string) =>
    setChecked((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });

  return (
    <>
      <Drawer open={open} onClose={onClose} ariaLabel="Run logs" className="run-log-drawer">
        <header className="run-log-head">
          <h2>Run logs</h2>
          <button
            type="button"
            className="btn btn-ghost"
            aria-pressed={selectMode}
            onClick={() => {
              if (selectMode) setChecked(new Set());
              setSelectMode(!selectMode);
            }}
          >
            {selectMode ? 'Done' : 'Select'}
          </button>
        </header>
        <div className="run-log-body">
          <nav className="run-log-list" aria-label="Runs">
            <ReadState read={list} failure="Runs could not be loaded." className="run-log-state">
              {() =>
                runs.length === 0 ? (
                  <p className="run-console-muted">No runs yet</p>
                ) : (
                  <DrawnList as="ul" list="runs" rows={runs} rowSize={34}>
                    {(run) => (
                      <RunRow
                        key={run.runId}
                        run={run}
                        selected={run.runId === selected}
                        selectMode={selectMode}
                        checked={checked.has(run.runId)}
                        menuOpen={menuFor === run.runId}
                        controlling={controlling.has(run.runId)}
                        onSelect={() => setSelected(run.runId)}
                        onCheck={() => toggleChecked(run.runId)}
                        onToggleMenu={() => setMenuFor(menuFor === run.runId ? null : run.runId)}
                        onAction={(action) => runAction(run, action)}
                      />
                    )}
                  </DrawnList>
                )
              }
            </ReadState>
            {selectMode ? (
              <div className="run-log-bar">
                <button
                  type="button"
                  className="btn btn-danger"
                  disabled={listedChecked.length === 0}
                  onClick={() => setConfirming(listedChecked)}
                >
                  Delete selected{listedChecked.length > 0 ? ` (${listedChecked.length})` : ''}
                </button>
                <button type="button" className="btn btn-ghost" onClick={() => bulkDelete(runsIn(runs, COMPLETED))}>
                  Clear completed
                </button>
                <button type="button" className="btn btn-ghost" onClick={() => bulkDelete(runsIn(runs, FAILED))}>
                  Clear failed
                </button>
              </div>
            ) : null}
          </nav>
          <section className="run-log-console">
            {fullView.asked !== null && fullView.read.failed ? (
              <ReadState
                read={fullView.read}
                failure={`Run ${fullView.asked} could not be opened.`}
                className="run-log-state"
              >
                {() => null}
              </ReadState>
            ) : null}
            {shownRun ? (
              <div className="run-log-console-head">
                <span className="run-log-chip">{shownRun.phase}</span>
                <button type="button" className="btn btn-ghost" onClick={() => onOpenFullView(shownRun.runId)}>
                  Open full view
                </button>
              </div>
            ) : null}
            {selected ? (
              <RunConsole key={selected} client={client} runId={selected} />
            ) : (
              <ConsoleLog chunks={[]} empty="Select a run to see its log." />
            )}
          </section>
        </div>
      </Drawer>
      <ConfirmDialog
        open={open && confirming !== null}
        tone="danger"
        title={deleteTitle(confirming?.length ?? 1)}
        message="This removes the run and its generated source permanently."
        confirmLabel="Delete"
        onConfirm={confirmDelete}
        onClose={() => setConfirming(null)}
      />
    </>
  );
}

interface RunRowProps {
  run: CodingRunSummary;
  selected: boolean;
  selectMode: boolean;
  checked: boolean;
  menuOpen: boolean;
  /** A control of the run is on its way: no other is offered until it ended. */
  controlling: boolean;
  onSelect: () => void;
  onCheck: () => void;
  onToggleMenu: () => void;
  onAction: (action: RunAction) => void;
}

function RunRow({ run, selected, selectMode, checked, menuOpen, controlling, ...on }: RunRowProps) {
  const inFlight = isRunInFlight(run);
  return (
    // The open button is the keyboard path; a click elsewhere on the row is a pointer convenience.
    <li className="run-log-row" data-selected={selected} onClick={on.onSelect}>
      {selectMode ? (
        <input
          type="checkbox"
          aria-label={`Select run ${run.runId}`}
          checked={checked}
          onChange={on.onCheck}
          onClick={(event) => event.stopPropagation()}
        />
      ) : null}
      <button
        type="button"
        className="run-log-open"
        aria-label={`Open run ${run.runId}`}
        aria-current={selected ? 'true' : undefined}
        onClick={on.onSelect}
      >
        {inFlight ? <span className="run-log-dot" aria-hidden="true" /> : null}
        <span className="run-log-id">{run.runId.slice(0, SHORT_ID_LENGTH)}</span>
        {/* The phase is the button's own text: a screenful of rows holds no element it can do without. */}
        {run.phase}
      </button>
      <button
        type="button"
        className="icon-button"
        aria-label="Run actions"
        aria-haspopup="menu"
        aria-expanded={menuOpen}
        onClick={(event) => {
          event.stopPropagation();
          on.onToggleMenu();
        }}
      >
        ⋯
      </button>
      {menuOpen ? (
        <RunMenu run={run} controlling={controlling} onAction={on.onAction} onClose={on.onToggleMenu} />
      ) : null}
    </li>
  );
}

/** The actions that control the run, one at a time. */
const CONTROLS: ReadonlySet<RunAction> = new Set(['stop', 'force-stop', 'restart']);

/** A run's actions: on the kit's trap, so Escape closes the menu (not the drawer) wherever the focus is. */
function RunMenu({
  run,
  controlling,
  onAction,
  onClose,
}: {
  run: CodingRunSummary;
  controlling: boolean;
  onAction: (action: RunAction) => void;
  onClose: () => void;
}) {
  const menuRef = useRef<HTMLUListElement>(null);
  useFocusTrap(menuRef, true, onClose);
  return (
    <ul ref={menuRef} className="run-log-menu" role="menu" onClick={(event) => event.stopPropagation()}>
      {runMenu(run.phase).map((action) => (
        <li key={action} role="none">
          <button
            type="button"
            role="menuitem"
            disabled={controlling && CONTROLS.has(action)}
            onClick={() => onAction(action)}
          >
            {RUN_ACTION_LABELS[action]}
          </button>
        </li>
      ))}
    </ul>
  );
}
