// The accounts-payable worklist: cases by state group on the left, one case's evidence,
// guardrails, approvals, audit trail and next lifecycle steps on the right.
import type { InvoiceDeskCase, InvoiceDeskDetail, InvoiceDeskState } from '../api';
import { DrawnList, Icon } from '../ui';
import {
  approvalLine,
  caseRowLine,
  checkLine,
  confidenceText,
  detailHeadLine,
  eventLine,
  LOW_CONFIDENCE,
  stateTone,
} from './model/caseText';
import { deskActions, filterLabel, STATE_FILTERS } from './model/deskActions';
import { useInvoiceDesk, type InvoiceDeskViewClient } from './useInvoiceDesk';

export interface InvoiceDeskViewProps {
  client: InvoiceDeskViewClient;
}

const COMPANY_CODE_MISSING = 'Enter the company code (BUKRS) before confirming';

export function InvoiceDeskView({ client }: InvoiceDeskViewProps) {
  const desk = useInvoiceDesk(client);
  const { kpis, detail } = desk;

  return (
    <div className="invoice-desk">
      <section className="invoice-desk-list" aria-label="Invoice cases">
        <header className="invoice-desk-head">
          <h1>Invoice Desk</h1>
          <p className="invoice-desk-hint">{kpis ? `${kpis.total} cases` : '…'} · captured → posted, audited</p>
        </header>
        <div className="invoice-desk-filters" role="group" aria-label="State filter">
          {STATE_FILTERS.map((filter) => (
            <button
              key={filter.id}
              type="button"
              className="invoice-desk-filter"
              aria-pressed={filter.id === desk.filter.id}
              onClick={() => desk.setFilter(filter)}
            >
              {filterLabel(filter, kpis)}
            </button>
          ))}
        </div>
        {desk.error ? (
          <p className="invoice-desk-alert" role="alert">
            {desk.error}
          </p>
        ) : null}
        {desk.cases.length === 0 ? (
          <p className="invoice-desk-empty">
            No cases in this state. Capture an invoice in chat, then register it here.
          </p>
        ) : (
          <DrawnList as="ul" list={desk.filter.id} rows={desk.cases} rowSize={48} className="invoice-desk-rows">
            {(c) => (
              <li key={c.caseId}>
                <CaseRow c={c} current={c.caseId === desk.selectedId} onSelect={() => desk.select(c.caseId)} />
              </li>
            )}
          </DrawnList>
        )}
      </section>
      <section className="invoice-desk-detail" aria-label="Case detail">
        {detail ? <CaseDetail detail={detail} desk={desk} /> : <p className="invoice-desk-empty">Select a case.</p>}
      </section>
    </div>
  );
}

function StateChip({ state }: { state: InvoiceDeskState }) {
  return <span className={`invoice-desk-chip invoice-desk-chip-${stateTone(state)}`}>{state}</span>;
}

function CaseRow({ c, current, onSelect }: { c: InvoiceDeskCase; current: boolean; onSelect: () => void }) {
  return (
    <button type="button" className="invoice-desk-row" aria-current={current ? 'true' : undefined} onClick={onSelect}>
      {/* The spaces keep the parts apart in the row's accessible name. */}
      <span className="invoice-desk-row-text">
        <span className="invoice-desk-vendor">{c.vendor || 'unknown vendor'}</span>{' '}
        <span className="invoice-desk-row-line">{caseRowLine(c)}</span>
      </span>{' '}
      <StateChip state={c.state} />{' '}
      {c.state === 'held' && c.holdCode ? (
        <span className="invoice-desk-hold" title={c.holdReason}>
          {c.holdCode}
        </span>
      ) : null}
    </button>
  );
}

function CaseDetail({ detail, desk }: { detail: InvoiceDeskDetail; desk: ReturnType<typeof useInvoiceDesk> }) {
  const c = detail.case;
  const blankCode = desk.companyCode.trim() === '';
  return (
    <article className="invoice-desk-case" aria-label={c.vendor || c.caseId}>
      <h2>{c.vendor || c.caseId}</h2>
      <p className="invoice-desk-line">{detailHeadLine(c)}</p>
      <StateChip state={c.state} />
      {detail.note ? (
        <p className="invoice-desk-note" role="status">
          <Icon name="info" size={16} />
          {detail.note}
        </p>
      ) : null}

      <div className="invoice-desk-actions">
        {c.state === 'extracted' ? (
          <label className="invoice-desk-code">
            Company code
            <input
              className="field"
              placeholder="BUKRS"
              value={desk.companyCode}
              autoComplete="off"
              onChange={(event) => desk.setCompanyCode(event.target.value)}
            />
          </label>
        ) : null}
        {deskActions(detail).map((action) => {
          const waitsForCode = action.needsCompanyCode === true && blankCode;
          return (
            <button
              key={action.label}
              type="button"
              className="btn btn-secondary"
              disabled={desk.busy || waitsForCode}
              title={waitsForCode ? COMPANY_CODE_MISSING : undefined}
              onClick={() => void desk.run(action)}
            >
              {action.label}
            </button>
          );
        })}
      </div>

      <DetailSections detail={detail} />
    </article>
  );
}

function DetailSections({ detail }: { detail: InvoiceDeskDetail }) {
  const { extraction, decision, approvals = [], events = [] } = detail;
  const fields = extraction?.fields ?? [];
  return (
    <>
      {extraction && fields.length > 0 ? (
        <section className="invoice-desk-section" aria-label={`Extraction (${extraction.method})`}>
          <h3>Extraction ({extraction.method})</h3>
          <table className="invoice-desk-fields">
            <DrawnList as="tbody" list={detail.case.caseId} rows={fields} rowSize={28}>
              {(field) => {
                const low = field.confidence < LOW_CONFIDENCE;
                return (
                  <tr key={field.field}>
                    <th scope="row">{field.field}</th>
                    <td>{field.value}</td>
                    <td className={low ? 'invoice-desk-confidence-low' : 'invoice-desk-confidence'}>
                      {confidenceText(field.confidence)}
                      {low ? ' low' : ''}
                    </td>
                  </tr>
                );
              }}
            </DrawnList>
          </table>
        </section>
      ) : null}
      {decision && decision.checks.length > 0 ? (
        <section className="invoice-desk-section" aria-label={`Guardrails → ${decision.recommendation}`}>
          <h3>Guardrails → {decision.recommendation}</h3>
          <DrawnList as="ul" list={detail.case.caseId} rows={decision.checks} rowSize={24}>
            {(check) => (
              <li key={check.name} className={`invoice-desk-check-${check.status}`}>
                {checkLine(check)}
              </li>
            )}
          </DrawnList>
        </section>
      ) : null}
      {approvals.length > 0 ? (
        <section className="invoice-desk-section" aria-label="Approvals">
          <h3>Approvals</h3>
          <DrawnList as="ul" list={detail.case.caseId} rows={approvals} rowSize={24}>
            {(approval) => <li key={approval.approvalId}>{approvalLine(approval)}</li>}
          </DrawnList>
        </section>
      ) : null}
      {events.length > 0 ? (
        <section className="invoice-desk-section" aria-label="Audit trail">
          <h3>Audit trail</h3>
          <DrawnList as="ol" list={detail.case.caseId} rows={events} rowSize={24}>
            {(event) => <li key={event.eventId}>{eventLine(event)}</li>}
          </DrawnList>
        </section>
      ) : null}
    </>
  );
}
