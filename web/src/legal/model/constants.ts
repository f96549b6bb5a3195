// The build's legal facts, shown beside the documents and inside them.

/** Changes whenever a text changes materially. */
export const LEGAL_EFFECTIVE_DATE = '2026-08-17';

export const LEGAL_CONTACT_EMAIL = 'legal@orvia.dev';

/** Where the same texts are published. */
export const LEGAL_SITE_BASE = 'https://orvia.dev/legal';

export const SAP_TRADEMARK_NOTICE =
  'orvia is an independent tool and is not affiliated with, endorsed by or sponsored by SAP SE. ' +
  'SAP, ABAP, SAP S/4HANA and other SAP product names are trademarks or registered trademarks of SAP SE in Germany and other countries. ' +
  'orvia uses these names only to describe interoperability with SAP systems.';

export type LegalSection = 'terms' | 'privacy' | 'third-party';

/** The tabs of the Legal view, in order. */
export const LEGAL_SECTIONS: readonly { id: LegalSection; label: string }[] = [
  { id: 'terms', label: 'Terms & Disclaimer' },
  { id: 'privacy', label: 'Privacy' },
  { id: 'third-party', label: 'Third-party notices' },
];
