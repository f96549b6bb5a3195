// "New SAP Connection": pick a discovered system or start by hand, check the endpoint, log on.
import { Dialog } from '../../overlays';
import type { SettingsWrites } from '../../settings';
import { systemKey } from '../model/adtUrl';
import { effectiveURL } from '../model/draft';
import { LogonStep } from './LogonStep';
import { SelectStep } from './SelectStep';
import { SettingsStep } from './SettingsStep';
import { useLoginWizard, type WizardClient } from './useLoginWizard';

export interface SAPSystemLoginProps {
  open: boolean;
  /** Cancel, Escape or the scrim; never called after a connect. */
  onClose: () => void;
  client: WizardClient;
  /** The frame's settings document, which the manual path writes the new row into. */
  settings: SettingsWrites;
  /** Called once the engine confirmed a live ADT session, with the connected row's id. */
  onConnected: (systemId?: string) => void;
}

export function SAPSystemLogin({ open, onClose, client, settings, onConnected }: SAPSystemLoginProps) {
  return (
    <Dialog open={open} onClose={onClose} labelledBy="sap-wizard-title" className="sap-wizard">
      <WizardBody client={client} settings={settings} onClose={onClose} onConnected={onConnected} />
    </Dialog>
  );
}

function WizardBody({ client, settings, onClose, onConnected }: Omit<SAPSystemLoginProps, 'open'>) {
  const wizard = useLoginWizard(client, settings, onConnected);
  const { step, busy } = wizard;

  const nextEnabled =
    step === 'select'
      ? wizard.selectedKey !== null
      : effectiveURL(wizard.draft) !== '' &&
        (wizard.mode !== 'manual' || wizard.draft.sid.trim() !== '') &&
        !wizard.resolving;
  const finishEnabled =
    !busy && (wizard.authMethod !== 'password' || (wizard.user.trim() !== '' && wizard.password !== ''));

  const next = () => {
    if (step === 'select') {
      const entry = wizard.systems.find((system) => systemKey(system) === wizard.selectedKey);
      if (entry) wizard.pick(entry);
    } else wizard.leaveSettings();
  };

  return (
    <>
      <h2 id="sap-wizard-title" className="dialog-title">
        New SAP Connection
      </h2>
      {step === 'select' ? <SelectStep wizard={wizard} /> : null}
      {step === 'settings' ? <SettingsStep wizard={wizard} /> : null}
      {step === 'logon' ? <LogonStep wizard={wizard} /> : null}
      {wizard.error ? (
        <p className="sap-alert" role="alert">
          {wizard.error}
        </p>
      ) : null}
      <div className="sap-wizard-actions">
        {step === 'select' ? (
          <button type="button" className="btn btn-ghost" disabled={busy} onClick={onClose}>
            Cancel
          </button>
        ) : (
          <button type="button" className="btn btn-ghost" disabled={busy} onClick={wizard.back}>
            {'< Back'}
          </button>
        )}
        {step === 'logon' ? (
          <button
            type="button"
            className="btn btn-primary"
            disabled={!finishEnabled}
            onClick={() => void wizard.finish()}
          >
            {busy ? 'Connecting…' : 'Finish'}
          </button>
        ) : (
          <button type="button" className="btn btn-primary" disabled={!nextEnabled} onClick={next}>
            {wizard.resolving && step === 'settings' ? 'Resolving…' : 'Next >'}
          </button>
        )}
      </div>
    </>
  );
}
