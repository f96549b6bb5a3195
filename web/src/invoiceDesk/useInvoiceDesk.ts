// The desk's state: the filtered cases and counts, the selected case's detail and the running
// action, each read through the read hook, so an answer overtaken by a later one (another case
// chosen, an action's answer) is dropped. The one error stays until the next action clears it. A case whose action is
// on its way, also one begun before the desk was opened again, is busy until it ends; then the
// board and the case are read again.
import { useState } from 'react';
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
  const [companyCode, setCompanyCodeText] = useState('');
  const [error, setError] = useState('');
  const [ownBusy, setBusy] = useState(false);
  const saves = useSaves();

  const board = useEngineRead(
    () => Promise.all([client.listInvoiceDeskCases(filter.states), client.invoiceDeskKPIs()]),
    [client, filter],
    { onFailure: (err) => setError(messageOf(err)) },
  );
  const cases: InvoiceDeskCase[] = board.data?.[0]?.cases ?? [];
  const kpis: InvoiceDeskKPIs | null = board.data?.[1] ?? null;
  const refresh = board.reload;

  // eslint-disable-next-line react-hooks/exhaustive-deps -- nothing to read before a case is chosen
  const detailRead = useEngineRead(
    selectedId !== null ? () => client.getInvoiceDeskCase(selectedId) : null,
    [client, selectedId],
    {
      onAnswer: (answer) => setCompanyCodeText(initialCompanyCode(answer)),
      onFailure: (err) => setError(messageOf(err)),
    },
  );
  // Another case's answer is not this one's detail.
  const detail: InvoiceDeskDetail | null =
    detailRead.data !== undefined && detailRead.data.case.caseId === selectedId ? detailRead.data : null;
  const { reload: rereadDetail } = detailRead;

  const actions = useKeptCopies<string>(ACTIONS, async () => {
    await Promise.all([refresh(), rereadDetail()]);
  });
  const busy = ownBusy || (selectedId !== null && actions.get(selectedId)?.saving === true);

  const run = async (action: DeskAction) => {
    if (!detail || busy) return;
    const since = detailRead.mark();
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
      if (detailRead.answer(outcome.value, since)) setCompanyCodeText(initialCompanyCode(outcome.value));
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
    /** Choosing the case shown again reads it again (after a failure, too). */
    select: (caseId: string) => (caseId === selectedId ? void rereadDetail() : setSelectedId(caseId)),
    run,
  };
}
