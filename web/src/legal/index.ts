// Legal: the gate that asks for the terms once, and the view with the build's documents.
export { LegalGateDialog, type LegalGateDialogProps } from './LegalGateDialog';
export { LegalView, type LegalViewProps } from './LegalView';
export { shouldShowLegalGate, acceptLegalTerms, type AcceptanceTarget } from './model/legalGate';
export {
  LEGAL_CONTACT_EMAIL,
  LEGAL_EFFECTIVE_DATE,
  LEGAL_SECTIONS,
  LEGAL_SITE_BASE,
  SAP_TRADEMARK_NOTICE,
  type LegalSection,
} from './model/constants';
export { PRIVACY_MD, TERMS_MD, THIRD_PARTY_MD } from './documents';
