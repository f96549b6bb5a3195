// The legal area's gate and view, loaded on first use: the dialog that asks for the terms once
// and the view with the build's documents.
export { LegalGateDialog, type LegalGateDialogProps } from './LegalGateDialog';
export { LegalView, type LegalViewProps } from './LegalView';
