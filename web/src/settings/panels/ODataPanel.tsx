// "OData": the indexed Gateway services and, one switch at a time, which ones tov exposes. A
// discovery and a switch are writes of the engine's index, run by the save runner. A switch or a
// discovery on its way, also one begun before the panel was shown again, shows as such until it
// ends; then the services are read again.
import { useMemo, useState } from 'react';
import { type ODataClient, type ODataServiceView, messageOf } from '../../api';
import { ErrorState, useKeptCopies, useKeptCopy, useSaves } from '../../ui';
import { exposureCount, withExposure } from '../model/odata';
import { useSettingsPanel } from '../panelContext';
import { DrawnList } from '../../ui';
import { Group, PanelHeading, useEngineRead } from '../../ui/views';

export function ODataPanel() {
  const { client } = useSettingsPanel();
  return <ODataSettings client={client} />;
}

/** The switches on their way, by service name, and a discovery on its way. */
const SWITCHES = 'odata:expose';
const DISCOVERY = 'odata:discover';

export function ODataSettings({ client }: { client: ODataClient }) {
  const saves = useSaves();
  const [listed, setServices] = useState<ODataServiceView[]>([]);
  const [error, setError] = useState('');

  const listing = useEngineRead(() => client.odataServices(), [client], { onAnswer: setServices });
  const switches = useKeptCopies<boolean>(SWITCHES, listing.reload);
  const discovering = useKeptCopy(DISCOVERY) !== undefined;
  const services = useMemo(
    () => [...switches].reduce((list, [name, copy]) => withExposure(list, name, copy.value), listed),
    [listed, switches],
  );

  const discover = async () => {
    setError('');
    const outcome = await saves.run({
      failure: 'Services not discovered',
      task: () => client.odataDiscover(),
      keep: { key: DISCOVERY, value: null, whileSaving: true },
    });
    if (!outcome) return;
    if (outcome.ok) setServices(outcome.value);
    else setError(outcome.text);
  };

  const toggle = async (service: ODataServiceView, exposed: boolean) => {
    const name = service.technical_name;
    setError('');
    const outcome = await saves.run({
      failure: `${name} not ${exposed ? 'exposed' : 'hidden'}`,
      task: () => client.odataExpose({ services: [{ technical_name: name, exposed }] }),
      keep: { key: `${SWITCHES}/${name}`, value: exposed, whileSaving: true },
    });
    if (outcome && !outcome.ok) setError(outcome.text);
  };

  const failedRead = listing.failed ? (
    <ErrorState
      title="Services could not be loaded."
      detail={messageOf(listing.error)}
      retry={{ label: 'Try again', onClick: () => void listing.reload() }}
    />
  ) : null;

  return (
    <>
      <PanelHeading
        title="OData"
        line="Browse SAP Gateway OData services and choose which ones tov exposes as MCP resources to external clients (Cursor, Claude Desktop, …)."
      />
      <Group title="Service catalog">
        <div className="settings-row odata-toolbar">
          <button type="button" className="btn" disabled={discovering} onClick={() => void discover()}>
            {discovering ? 'Discovering…' : services.length === 0 ? 'Discover services' : 'Re-discover'}
          </button>
          <span className="settings-hint">{exposureCount(services)}</span>
        </div>
        <p className="settings-note">
          Enabled services are exposed as <code>sap://odata/&lt;name&gt;</code> resources to MCP clients (Cursor, Claude
          Desktop, …) connected to tov. New services default to off — enable the ones you want the assistant to see.
        </p>
        {error ? (
          <p className="settings-banner settings-banner-error" role="alert">
            {error}
          </p>
        ) : null}
        {failedRead}
        {listing.data === undefined ? (
          failedRead ? null : (
            <p className="settings-empty">Loading services…</p>
          )
        ) : services.length === 0 ? (
          <p className="settings-empty">
            No services discovered yet. Click <strong>Discover services</strong> after connecting a SAP system.
          </p>
        ) : (
          <table className="settings-model-table">
            <thead>
              <tr>
                <th>Exposed</th>
                <th>Service</th>
                <th>Title</th>
                <th>Software component</th>
                <th>Path</th>
              </tr>
            </thead>
            <DrawnList as="tbody" list="services" rows={services} rowSize={36}>
              {(s) => (
                <tr key={s.technical_name}>
                  <td>
                    <input
                      type="checkbox"
                      aria-label={`Expose ${s.technical_name}`}
                      checked={s.exposed}
                      disabled={switches.has(s.technical_name)}
                      onChange={(e) => void toggle(s, e.target.checked)}
                    />
                  </td>
                  <td>
                    <code>{s.technical_name}</code>
                    {s.version ? ` v${s.version}` : ''}
                  </td>
                  <td>{s.title || '—'}</td>
                  <td>{s.software_component || '—'}</td>
                  <td>{s.path || '—'}</td>
                </tr>
              )}
            </DrawnList>
          </table>
        )}
      </Group>
    </>
  );
}
