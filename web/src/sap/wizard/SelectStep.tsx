import type { KeyboardEvent } from 'react';
import { DrawnList } from '../../ui';
import { systemKey } from '../model/adtUrl';
import type { LoginWizard } from './useLoginWizard';

/** The part of the landscape endpoint after its first colon: the instance number. */
function instanceOf(endpoint?: string): string {
  const at = endpoint?.indexOf(':') ?? -1;
  return endpoint && at !== -1 ? endpoint.slice(at + 1) : '';
}

export function SelectStep({ wizard }: { wizard: LoginWizard }) {
  const { systems, notice, loading, selectedKey } = wizard;
  return (
    <>
      <p className="sap-wizard-subtitle">
        <strong>System Connection</strong> — pick a discovered SAP system or create a new connection
      </p>
      <p className="sap-wizard-hint">
        Define a{' '}
        <button type="button" className="link-button" onClick={wizard.startManual}>
          new system connection
        </button>{' '}
        from scratch, or select an SAP Logon entry discovered on this machine:
      </p>
      {loading ? (
        <p className="sap-wizard-loading" role="status">
          <span className="spinner" aria-hidden="true" /> Reading the local SAP GUI landscape…
        </p>
      ) : (
        <>
          {notice ? <p className="sap-notice">{notice}</p> : null}
          {systems.length > 0 ? (
            <div className="sap-landscape-wrap">
              <table className="sap-landscape" role="grid" aria-label="Discovered SAP systems">
                <thead>
                  <tr>
                    <th scope="col">Name</th>
                    <th scope="col">Description</th>
                    <th scope="col">SID</th>
                    <th scope="col">Group/Server</th>
                    <th scope="col">Inst.</th>
                  </tr>
                </thead>
                <DrawnList as="tbody" list="systems" rows={systems} rowSize={32}>
                  {(system, i) => {
                    const key = systemKey(system);
                    const onKeyDown = (event: KeyboardEvent) => {
                      if (event.key === 'Enter') wizard.pick(system);
                      else if (event.key === ' ') {
                        event.preventDefault();
                        wizard.select(key);
                      }
                    };
                    return (
                      <tr
                        key={`${key}-${i}`}
                        tabIndex={0}
                        aria-selected={selectedKey === key}
                        onClick={() => wizard.select(key)}
                        onDoubleClick={() => wizard.pick(system)}
                        onKeyDown={onKeyDown}
                      >
                        <td>{system.aliases?.[0] || system.sid}</td>
                        <td>{system.description}</td>
                        <td>{system.sid}</td>
                        <td>{system.endpoint || system.url || ''}</td>
                        <td>{instanceOf(system.endpoint)}</td>
                      </tr>
                    );
                  }}
                </DrawnList>
              </table>
            </div>
          ) : null}
        </>
      )}
    </>
  );
}
