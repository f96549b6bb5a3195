import { useId } from 'react';
import { Markdown } from '../markdown';
import { Dialog, ModalActions } from '../overlays';
import { LEGAL_EFFECTIVE_DATE, SAP_TRADEMARK_NOTICE } from './model/constants';
import { TERMS_MD } from './texts/terms';
import './legal.css';

export interface LegalGateDialogProps {
  open: boolean;
  onAccept: () => void;
  onOpenLegalView: () => void;
}

const ignore = () => {};

/** Blocks until the terms are accepted: no Escape, no scrim, no close button. */
export function LegalGateDialog({ open, onAccept, onOpenLegalView }: LegalGateDialogProps) {
  const titleId = useId();
  const leadId = useId();
  return (
    <Dialog
      open={open}
      onClose={ignore}
      dismissible={false}
      labelledBy={titleId}
      describedBy={leadId}
      className="legal-gate"
    >
      <h2 id={titleId} className="dialog-title">
        Terms of Use &amp; Disclaimer
      </h2>
      <p id={leadId} className="legal-gate-lead">
        orvia is provided as is, is not affiliated with SAP SE, and is used entirely at your own risk — including the
        changes it makes to your SAP systems and anything you do on the strength of AI-generated output. Effective{' '}
        {LEGAL_EFFECTIVE_DATE}. Please read the terms below before continuing.
      </p>
      <p className="legal-notice">{SAP_TRADEMARK_NOTICE}</p>
      <div className="legal-gate-terms" tabIndex={0} role="region" aria-label="Terms of Use">
        <Markdown text={TERMS_MD} />
      </div>
      <ModalActions
        actions={[
          { label: 'Read privacy policy & notices', variant: 'ghost', onClick: onOpenLegalView },
          { label: 'I have read and accept the terms', variant: 'primary', onClick: onAccept },
        ]}
        helpers={['Accepting is stored locally (ui.legalAcknowledgedAt) and covers this app version.']}
      />
    </Dialog>
  );
}
