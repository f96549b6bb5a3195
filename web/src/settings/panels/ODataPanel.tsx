// "OData": the indexed Gateway services and, one switch at a time, which ones tov exposes.
import { useEffect, useRef, useState } from 'react';
import { type ODataClient, type ODataServiceView, messageOf } from '../../api';
import { exposureCount, withExposure } from '../model/odata';
import { useSettingsPanel } from '../panelContext';
import { Group, PanelHeading, useEngineRead } from '../../ui/views';

export function ODataPanel() {
  const { client } = useSettingsPanel();
  return <ODataSettings client={client} />;
}

export function ODataSettings({ client }: { client: ODataClient }) {
  const [services, setServices] = useState<ODataServiceView[]>([]);
  const [discovering, setDiscovering] = useState(false);
  const [switching, setSwitching] = useState<ReadonlySet<string>>(new Set());
  const [error, setError] = useState('');
  const alive = useRef(true);

  const { loading } = useEngineRead(
    () => {
      setError('');
      return client.odataServices();
    },
    [client],
    { onAnswer: setServices, onFailure: (err) => setError(messageOf(err)) },
  );
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const discover = () => {
    setDiscovering(true);
    setError('');
    client
      .odataDiscover()
      .then((list) => alive.current && setServices(list))
      .catch((err: unknown) => alive.current && setError(messageOf(err)))
      .finally(() => alive.current && setDiscovering(false));
  };

  const mark = (name: string, on: boolean) =>
    setSwitching((all) => {
      const next = new Set(all);
      if (on) next.add(name);
      else next.delete(name);
      return next;
    });

  const toggle = (service: ODataServiceView, exposed: boolean) => {
    const name = service.technical_name;
    const previous = service.exposed;
    setServices((list) => withExposure(list, name, exposed));
    mark(name, true);
    setError('');
    client
      .odataExpose({ services: [{ technical_name: name, exposed }] })
      .catch((err: unknown) => {
        if (!alive.current) return;
        setServices((list) => withExposure(list, name, previous));
        setError(messageOf(err));
      })
      .finally(() => alive.current && mark(name, false));
  };

  return (
    <>
      <PanelHeading
        title="OData"
        line="Browse SAP Gateway OData services and choose which ones tov exposes as MCP resources to external clients (Cursor, Claude Desktop, …)."
      />
      <Group title="Service catalog">
        <div className="settings-row odata-toolbar">
          <button type="button" className="btn" disabled={discovering} onClick={discover}>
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
        {loading ? (
          <p className="settings-empty">Loading services…</p>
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
                      onChange={(e) => toggle(s, e.target.checked)}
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
