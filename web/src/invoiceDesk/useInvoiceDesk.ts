// The desk's state: the filtered cases and counts, the selected case's detail and the running
// action. Only the newest refresh applies, and a selection carries a mark, so an answer overtaken by a
// later one is dropped. The one error stays until the next action clears it. A case whose action is
// on its way, also one begun before the desk was opened again, is busy until it ends; then the
// board and the case are read again.
import { useCallback, useEffect, useRef, useState } from 'react';
import { type Client, type InvoiceDeskCase, type InvoiceDeskDetail, type InvoiceDeskKPIs, messageOf } from '../api';
import {
  actionRequest,
  initialCompanyCode,
  STATE_FILTERS,
  type DeskAction,
  type StateFilter,
} from './model/deskActions';
import { useKeptCopies, useSaves } from '../ui';
import { useEngineRead } from '../ui/views';

export type InvoiceDeskViewClient = Pick<
  Client,
  'listInvoiceDeskCases' | 'invoiceDeskKPIs' | 'getInvoiceDeskCase' | 'runInvoiceDeskAction'
>;

/** The actions on their way, by case id. */
const ACTIONS = 'invoice-desk:action';

export function useInvoiceDesk(client: InvoiceDeskViewClient) {
  const [filter, setFilter] = useState<StateFilter>(STATE_FILTERS[0]);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [detail, setDetail] = useState<InvoiceDeskDetail | null>(null);
  const [companyCode, setCompanyCodeText] = useState('');
  const [error, setError] = useState('');
  const [ownBusy, setBusy] = useState(false);
  const selection = useRef(0);
  const saves = useSaves();

  const board = useEngineRead(
    () => Promise.all([client.listInvoiceDeskCases(filter.states), client.invoiceDeskKPIs()]),
    [client, filter],
    { onFailure: (err) => setError(messageOf(err)) },
  );
  const cases: InvoiceDeskCase[] = board.data?.[0]?.cases ?? [];
  const kpis: InvoiceDeskKPIs | null = board.data?.[1] ?? null;
  const refresh = board.reload;

  useEffect(
    () => () => {
      // Nothing answers into a view that is gone.
      selection.current += 1;
    },
    [],
  );

  const show = (answer: InvoiceDeskDetail) => {
    setDetail(answer);
    setCompanyCodeText(initialCompanyCode(answer));
  };

  const select = useCallback(
    (caseId: string) => {
      const mark = ++selection.current;
      setSelectedId(caseId);
      setDetail(null);
      client
        .getInvoiceDeskCase(caseId)
        .then((answer) => mark === selection.current && show(answer))
        .catch((err: unknown) => mark === selection.current && setError(messageOf(err)));
    },
    [client],
  );

  const shownCase = useRef(selectedId);
  shownCase.current = selectedId;
  const actions = useKeptCopies<string>(ACTIONS, async () => {
    const caseId = shownCase.current;
    const mark = selection.current;
    const detailRead =
      caseId === null
        ? undefined
        : client
            .getInvoiceDeskCase(caseId)
            .then((answer) => mark === selection.current && show(answer))
            .catch((err: unknown) => mark === selection.current && setError(messageOf(err)));
    await Promise.all([refresh(), detailRead]);
  });
  const busy = ownBusy || (selectedId !== null && actions.get(selectedId)?.saving === true);

  const run = async (action: DeskAction) => {
    if (!detail || busy) return;
    const mark = selection.current;
    setError('');
    setBusy(true);
    const request = actionRequest(detail.case.caseId, action, companyCode);
    const outcome = await saves.run({
      failure: `“${action.label}” not done for invoice case ${detail.case.caseId}`,
      task: () => client.runInvoiceDeskAction(request),
      keep: { key: `${ACTIONS}/${detail.case.caseId}`, value: action.label, whileSaving: true },
    });
    if (!outcome) return;
    setBusy(false);
    if (outcome.ok) {
      if (mark === selection.current) show(outcome.value);
      return;
    }
    // A refused action may still have changed the case.
    setError(outcome.text);
    await refresh();
  };

  return {
    filter,
    setFilter,
    cases,
    kpis,
    selectedId,
    detail,
    companyCode,
    setCompanyCode: (text: string) => setCompanyCodeText(text.toUpperCase()),
    error,
    busy,
    select,
    run,
  };
}
