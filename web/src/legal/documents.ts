import { THIRD_PARTY_MD } from 'virtual:third-party-notices';
import type { LegalSection } from './model/constants';
import { PRIVACY_MD } from './texts/privacy';
import { TERMS_MD } from './texts/terms';

export { PRIVACY_MD, TERMS_MD, THIRD_PARTY_MD };

export const LEGAL_DOCUMENTS: Record<LegalSection, string> = {
  terms: TERMS_MD,
  privacy: PRIVACY_MD,
  'third-party': THIRD_PARTY_MD,
};
