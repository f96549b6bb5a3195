// "Coding": which outside agent a coding run starts.
import type { CodingConfig, ImplementerStatus } from '../../api';
import { useSettingsPanel } from '../panelContext';
import { Group, PanelHeading, ReadState, SelectField, type EngineRead } from '../../ui/views';

type Implementer = NonNullable<CodingConfig['implementer']>;

const IMPLEMENTERS: readonly { value: Implementer; label: string }[] = [
  { value: 'opencode', label: 'opencode' },
  { value: 'pi', label: 'pi' },
];

function availability(status: ImplementerStatus): string {
  if (status.available) return 'available';
  return status.reason || 'unavailable';
}

export function CodingPanel({ implementers }: { implementers: EngineRead<ImplementerStatus[]> }) {
  const { settings, draft } = useSettingsPanel();
  return (
    <>
      <PanelHeading
        title="Coding"
        line="Choose which agent runs coding tasks. Takes effect on the next coding run; a run in flight keeps its original agent."
      />
      <Group title="Coding-run implementer">
        <SelectField
          label="Implementer"
          value={settings.coding?.implementer ?? 'opencode'}
          options={IMPLEMENTERS}
          onChange={(implementer) => draft((doc) => ({ ...doc, coding: { implementer } }))}
        />
        <ReadState read={implementers} failure="Coding agents could not be loaded." loading={null}>
          {(statuses) => (
            <ul className="settings-availability">
              {/* eslint-disable-next-line orvia-engine/drawn-rows -- one row per coding agent the program knows */}
              {statuses.map((status) => (
                <li key={status.name}>
                  {status.name}: {availability(status)}
                </li>
              ))}
            </ul>
          )}
        </ReadState>
        <p className="settings-note">
          An unavailable agent cannot run — orvia falls back to the planner for that run. Set{' '}
          <code>ORVIA_CODING_IMPLEMENTER</code> to override at runtime.
        </p>
      </Group>
    </>
  );
}
