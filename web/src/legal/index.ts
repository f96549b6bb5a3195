// Legal: when the gate asks for the terms, and the build's documents; the gate dialog and the
// view are in views.ts.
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
