// "Tool mode" and "Query limits" of the Developer panel: drafts of the frame's single Save, after
// which the engine relaunches tov with them.
import { useSettingsPanel } from '../../settings/views';
import { Group, NumberField } from '../../ui/views';
import { chosenTovMode, QUERY_LIMITS, queryLimitFrom, TOV_MODES, withQueryLimit } from '../model/toolServer';

export function ToolServerGroups() {
  const { settings, draft } = useSettingsPanel();
  const mode = chosenTovMode(settings);
  return (
    <>
      <Group title="Tool mode (tov sidecar)">
        <p className="settings-note">
          Controls how many tools the tov sidecar registers. Changing this relaunches the sidecar when you Save. Default
          is Focused.
        </p>
        <div role="radiogroup" aria-label="Tool mode" className="sap-tov-modes">
          {TOV_MODES.map((choice) => (
            <label key={choice.value} className="settings-switch">
              <input
                type="radio"
                name="tov-mode"
                value={choice.value}
                checked={mode === choice.value}
                onChange={() => draft((doc) => ({ ...doc, tovMode: choice.value }))}
              />
              <span>{choice.text}</span>
            </label>
          ))}
        </div>
      </Group>
      <Group title="Query limits">
        <p className="settings-note">
          Caps on SAP-bound queries. <strong>0 = unlimited (the default)</strong> — reads fetch every row with automatic
          pagination. Set a hard cap only for constrained systems. Changing any value relaunches the sidecar when you
          Save.
        </p>
        {QUERY_LIMITS.map((limit) => (
          <NumberField
            key={limit.field}
            label={limit.label}
            value={settings.query?.[limit.field] ?? 0}
            min={0}
            step={limit.step}
            parse={queryLimitFrom}
            onChange={(value) => draft((doc) => withQueryLimit(doc, limit.field, value ?? 0))}
          />
        ))}
      </Group>
    </>
  );
}
