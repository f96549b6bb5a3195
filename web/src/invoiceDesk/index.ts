// The invoice desk area: the worklist of accounts-payable invoice cases.
import './invoiceDesk.css';

export { InvoiceDeskView, type InvoiceDeskViewProps } from './InvoiceDeskView';
