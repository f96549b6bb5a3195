import { AUTH_METHODS, effectiveURL, isAuthMethod } from '../model/draft';
import { unvalidatedWarning } from '../model/endpointText';
import type { LoginWizard } from './useLoginWizard';

const SSO_TEXT =
  'Single Sign-On uses your Windows/Kerberos identity — no user or password is needed. The SAP system must trust your domain (SNC enabled in the SAP GUI landscape entry).';

interface TextFieldProps {
  id: string;
  label: string;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  /** A masked input. */
  secret?: boolean;
}

function TextField({ id, label, value, onChange, placeholder, secret }: TextFieldProps) {
  return (
    <div className="sap-field">
      <label htmlFor={id}>{label}</label>
      <input
        id={id}
        className="field"
        type={secret ? 'password' : 'text'}
        value={value}
        placeholder={placeholder}
        autoComplete="off"
        spellCheck={false}
        onChange={(event) => onChange(event.target.value)}
      />
    </div>
  );
}

export function LogonStep({ wizard }: { wizard: LoginWizard }) {
  const { authMethod } = wizard;
  const warning = unvalidatedWarning(wizard.resolution, effectiveURL(wizard.draft));
  return (
    <>
      <p className="sap-wizard-subtitle">
        <strong>Logon</strong> — credentials for the ADT session
      </p>
      {warning ? (
        <p className="sap-warning" role="note">
          {warning}
        </p>
      ) : null}
      <fieldset className="sap-group">
        <legend>Authentication</legend>
        <div className="sap-field">
          <label htmlFor="sap-wizard-auth">Authentication Method</label>
          <select
            id="sap-wizard-auth"
            className="field"
            value={authMethod}
            onChange={(event) => {
              if (isAuthMethod(event.target.value)) wizard.setAuthMethod(event.target.value);
            }}
          >
            {AUTH_METHODS.map((method) => (
              <option key={method.value} value={method.value}>
                {method.label}
              </option>
            ))}
          </select>
        </div>
        {authMethod === 'password' ? (
          <>
            <TextField
              id="sap-wizard-user"
              label="User"
              value={wizard.user}
              placeholder="TESTUSER"
              onChange={wizard.setUser}
            />
            <TextField
              id="sap-wizard-password"
              label="Password"
              secret
              value={wizard.password}
              onChange={wizard.setPassword}
            />
          </>
        ) : null}
        {authMethod === 'spnego' ? <p className="sap-wizard-hint">{SSO_TEXT}</p> : null}
        {authMethod === 'clientcert' ? (
          <TextField
            id="sap-wizard-pin"
            label="Certificate PIN (optional — smart card / PSE)"
            secret
            value={wizard.pin}
            onChange={wizard.setPin}
          />
        ) : null}
      </fieldset>
      <p className="sap-wizard-hint">
        Credentials are stored by the local service in the OS credential store after a successful logon — never in the
        browser.
      </p>
    </>
  );
}
