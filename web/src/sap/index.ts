// The SAP connections area as the first screen needs it: the connect-progress overlay's provider
// and loader. Everything else (the login wizard, the settings panels, the login log) is in
// views.ts, so that none of it is part of the first screen's script.
import './sap.css';

export { ConnectionProgressProvider, progressOverlayArea } from './progress/ConnectionProgressProvider';
