import { AUTH_METHODS, effectiveURL, isAuthMethod } from '../model/draft';
import { unvalidatedWarning } from '../model/endpointText';
import type { LoginWizard } from './useLoginWizard';

const SSO_TEXT =
  'Single Sign-On uses your Windows/Kerberos identity — no user or password is needed. The SAP system must trust your domain (SNC enabled in the SAP GUI landscape entry).';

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
            <div className="sap-field">
              <label htmlFor="sap-wizard-user">User</label>
              <input
                id="sap-wizard-user"
                className="field"
                value={wizard.user}
                placeholder="TESTUSER"
                autoComplete="off"
                spellCheck={false}
                onChange={(event) => wizard.setUser(event.target.value)}
              />
            </div>
            <div className="sap-field">
              <label htmlFor="sap-wizard-password">Password</label>
              <input
                id="sap-wizard-password"
                className="field"
                type="password"
                value={wizard.password}
                autoComplete="off"
                onChange={(event) => wizard.setPassword(event.target.value)}
              />
            </div>
          </>
        ) : null}
        {authMethod === 'spnego' ? <p className="sap-wizard-hint">{SSO_TEXT}</p> : null}
        {authMethod === 'clientcert' ? (
          <div className="sap-field">
            <label htmlFor="sap-wizard-pin">Certificate PIN (optional — smart card / PSE)</label>
            <input
              id="sap-wizard-pin"
              className="field"
              type="password"
              value={wizard.pin}
              autoComplete="off"
              onChange={(event) => wizard.setPin(event.target.value)}
            />
          </div>
        ) : null}
      </fieldset>
      <p className="sap-wizard-hint">
        Credentials are stored by the local service in the OS credential store after a successful logon — never in the
        browser.
      </p>
    </>
  );
}
