import { deriveADTURL } from '../model/adtUrl';
import type { SettingsDraft } from '../model/draft';
import { endpointStatusText } from '../model/endpointText';
import type { LoginWizard } from './useLoginWizard';

const URL_HINT =
  'Derived from the app server as https://<host>:443NN. If that URL does not reach your system — e.g. it sits behind a SAP Web Dispatcher — paste the reachable Fiori / Web Dispatcher URL and orvia connects to it directly.';

interface FieldProps {
  wizard: LoginWizard;
  field: keyof SettingsDraft;
  label: string;
  required?: boolean;
  placeholder?: string;
}

function Field({ wizard, field, label, required, placeholder }: FieldProps) {
  const id = `sap-wizard-${field}`;
  return (
    <div className="sap-field">
      <label htmlFor={id}>
        {label}
        {required ? <span className="sap-required"> *</span> : null}
      </label>
      <input
        id={id}
        className="field"
        value={wizard.draft[field]}
        placeholder={placeholder}
        required={required}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => wizard.edit(field, event.target.value)}
      />
    </div>
  );
}

export function SettingsStep({ wizard }: { wizard: LoginWizard }) {
  const { draft, mode, picked } = wizard;
  const sidRequired = mode === 'manual' || Boolean(picked?.sid);
  const derived = deriveADTURL(draft.host, draft.sysnr);
  const status = endpointStatusText(wizard.resolving, wizard.resolution);
  return (
    <>
      <p className="sap-wizard-subtitle">
        <strong>Connection Settings</strong> — system connection configuration
      </p>
      <fieldset className="sap-group">
        <legend>Connection Parameters</legend>
        <Field
          wizard={wizard}
          field="sid"
          label="System ID"
          required={sidRequired}
          placeholder={sidRequired ? undefined : 'optional — not stored by SAP GUI for Java'}
        />
        <div className="sap-field">
          <label htmlFor="sap-wizard-connType">Connection Type</label>
          <select
            id="sap-wizard-connType"
            className="field"
            value={draft.connType}
            onChange={(event) => wizard.edit('connType', event.target.value)}
          >
            <option value="custom-app-server">Custom Application Server</option>
            <option value="load-balanced">Group / Server Selection</option>
          </select>
        </div>
        <Field
          wizard={wizard}
          field="host"
          label="Application Server"
          required
          placeholder="sapserver.example.com or sapserver.example.com:44312"
        />
        <Field wizard={wizard} field="sysnr" label="Instance Number" required placeholder="00" />
        <Field wizard={wizard} field="router" label="SAProuter String" placeholder="/H/saprouter.example.com/S/3299" />
        <Field
          wizard={wizard}
          field="url"
          label="ADT URL"
          placeholder={derived || 'https://host:44300 — or paste your Web Dispatcher / Fiori URL'}
        />
        <p className="sap-wizard-hint">{URL_HINT}</p>
        {status ? (
          <p
            className="sap-endpoint-status"
            role="status"
            data-validated={wizard.resolution?.validated ? '' : undefined}
          >
            {status}
          </p>
        ) : null}
      </fieldset>
      <fieldset className="sap-group">
        <legend>Logon Data</legend>
        <Field wizard={wizard} field="client" label="Client" placeholder="100" />
        <Field wizard={wizard} field="language" label="Language" placeholder="EN" />
      </fieldset>
    </>
  );
}
