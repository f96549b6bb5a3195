// Legal: when the gate asks for the terms, and the build's documents; the gate dialog and the
// view are in views.ts.
export { shouldShowLegalGate, acceptLegalTerms } from './model/legalGate';
