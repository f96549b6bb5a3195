// "OData": the indexed Gateway services and, one switch at a time, which ones tov exposes. A
// discovery and a switch are writes of the engine's index, run by the save runner.
import { useState } from 'react';
import { type ODataClient, type ODataServiceView, messageOf } from '../../api';
import { ErrorState, useSaves } from '../../ui';
import { exposureCount, withExposure } from '../model/odata';
import { useSettingsPanel } from '../panelContext';
import { Group, PanelHeading, useEngineRead } from '../../ui/views';

export function ODataPanel() {
  const { client } = useSettingsPanel();
  return <ODataSettings client={client} />;
}

export function ODataSettings({ client }: { client: ODataClient }) {
  const saves = useSaves();
  const [services, setServices] = useState<ODataServiceView[]>([]);
  const [discovering, setDiscovering] = useState(false);
  const [switching, setSwitching] = useState<ReadonlySet<string>>(new Set());
  const [error, setError] = useState('');

  const listing = useEngineRead(() => client.odataServices(), [client], { onAnswer: setServices });

  const discover = async () => {
    setDiscovering(true);
    setError('');
    const outcome = await saves.run({ failure: 'Services not discovered', task: () => client.odataDiscover() });
    if (!outcome) return;
    setDiscovering(false);
    if (outcome.ok) setServices(outcome.value);
    else setError(outcome.text);
  };

  const mark = (name: string, on: boolean) =>
    setSwitching((all) => {
      const next = new Set(all);
      if (on) next.add(name);
      else next.delete(name);
      return next;
    });

  const toggle = async (service: ODataServiceView, exposed: boolean) => {
    const name = service.technical_name;
    const previous = service.exposed;
    setServices((list) => withExposure(list, name, exposed));
    mark(name, true);
    setError('');
    const outcome = await saves.run({
      failure: `${name} not ${exposed ? 'exposed' : 'hidden'}`,
      task: () => client.odataExpose({ services: [{ technical_name: name, exposed }] }),
    });
    if (!outcome) return;
    mark(name, false);
    if (outcome.ok) return;
    setServices((list) => withExposure(list, name, previous));
    setError(outcome.text);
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
            <tbody>
              {services.map((s) => (
                <tr key={s.technical_name}>
                  <td>
                    <input
                      type="checkbox"
                      aria-label={`Expose ${s.technical_name}`}
                      checked={s.exposed}
                      disabled={switching.has(s.technical_name)}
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
              ))}
            </tbody>
          </table>
        )}
      </Group>
    </>
  );
}
