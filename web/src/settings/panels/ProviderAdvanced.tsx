// The "Advanced" disclosure of the active provider: API version, key header, extra headers and
// request parameters, sampling and limits.
import type { LLMHeaderConfig, LLMParameterConfig, ProviderConfig } from '../../api';
import { wholeNumberOrDefault } from '../model/numberInput';
import { newHeader, newParameter, removeRow, rowKey, updateRow } from '../model/providers';
import { NumberField, SecretField, SelectField, TextField, withCurrentOption } from '../../ui/views';

const DEFAULT_TEMPERATURE = 0.2;
const DEFAULT_TIMEOUT_SEC = 120;
const MIN_TIMEOUT_SEC = 10;

const PARAMETER_TYPES = [
  { value: 'string', label: 'String' },
  { value: 'number', label: 'Number' },
  { value: 'boolean', label: 'Boolean' },
  { value: 'json', label: 'JSON' },
];

type Edit = (change: (p: ProviderConfig) => ProviderConfig) => void;

function HeaderRows({ provider, edit }: { provider: ProviderConfig; edit: Edit }) {
  const headers = provider.customHeaders ?? [];
  const patch = (key: string, change: Partial<LLMHeaderConfig>) =>
    edit((p) => ({ ...p, customHeaders: updateRow(p.customHeaders, key, change) }));
  return (
    <div className="settings-subgroup">
      <div className="settings-subgroup-head">
        <h4>Custom headers</h4>
        <button
          type="button"
          className="btn btn-ghost"
          onClick={() => edit((p) => ({ ...p, customHeaders: [...(p.customHeaders ?? []), newHeader()] }))}
        >
          + Add header
        </button>
      </div>
      {headers.length === 0 ? <p className="settings-empty">No custom headers.</p> : null}
      {/* eslint-disable-next-line orvia-engine/drawn-rows -- the headers the user typed */}
      {headers.map((header, index) => {
        const key = rowKey(header, index);
        return (
          <div className="settings-list-row" key={key}>
            <TextField
              label="Header name"
              value={header.name}
              placeholder="x-api-key"
              onChange={(name) => patch(key, { name })}
            />
            <SecretField
              label="Header value"
              value={header.value ?? ''}
              placeholder="header value"
              onChange={(value) => patch(key, { value })}
            />
            <button
              type="button"
              className="btn btn-ghost"
              onClick={() => edit((p) => ({ ...p, customHeaders: removeRow(p.customHeaders, key) }))}
            >
              Delete
            </button>
          </div>
        );
      })}
    </div>
  );
}

function ParameterRows({ provider, edit }: { provider: ProviderConfig; edit: Edit }) {
  const parameters = provider.parameters ?? [];
  const patch = (key: string, change: Partial<LLMParameterConfig>) =>
    edit((p) => ({ ...p, parameters: updateRow(p.parameters, key, change) }));
  return (
    <div className="settings-subgroup">
      <div className="settings-subgroup-head">
        <h4>Request parameters</h4>
        <button
          type="button"
          className="btn btn-ghost"
          onClick={() => edit((p) => ({ ...p, parameters: [...(p.parameters ?? []), newParameter()] }))}
        >
          + Add parameter
        </button>
      </div>
      {parameters.length === 0 ? <p className="settings-empty">No custom request parameters.</p> : null}
      {/* eslint-disable-next-line orvia-engine/drawn-rows -- the parameters the user typed */}
      {parameters.map((parameter, index) => {
        const key = rowKey(parameter, index);
        const type = parameter.type ?? 'string';
        return (
          <div className="settings-list-row" key={key}>
            <TextField
              label="Parameter"
              value={parameter.name}
              placeholder="top_p"
              onChange={(name) => patch(key, { name })}
            />
            <TextField
              label="Value"
              value={parameter.value ?? ''}
              placeholder="0.9"
              onChange={(value) => patch(key, { value })}
            />
            <SelectField
              label="Type"
              value={type}
              options={withCurrentOption(PARAMETER_TYPES, type)}
              onChange={(t) => patch(key, { type: t })}
            />
            <button
              type="button"
              className="btn btn-ghost"
              onClick={() => edit((p) => ({ ...p, parameters: removeRow(p.parameters, key) }))}
            >
              Delete
            </button>
          </div>
        );
      })}
    </div>
  );
}

export function ProviderAdvanced({ provider, edit }: { provider: ProviderConfig; edit: Edit }) {
  const set = (patch: Partial<ProviderConfig>) => edit((p) => ({ ...p, ...patch }));
  const temperature = provider.temperature ?? DEFAULT_TEMPERATURE;
  return (
    <details className="settings-advanced">
      <summary>Advanced</summary>
      <TextField
        label="API version (Azure/Gemini)"
        value={provider.apiVersion ?? ''}
        placeholder="2024-06-01"
        onChange={(apiVersion) => set({ apiVersion })}
      />
      <TextField
        label="Custom API key header (default: Authorization)"
        value={provider.apiKeyHeader ?? ''}
        placeholder="api-key"
        onChange={(apiKeyHeader) => set({ apiKeyHeader })}
      />
      <HeaderRows provider={provider} edit={edit} />
      <ParameterRows provider={provider} edit={edit} />
      <label className="settings-field">
        <span className="settings-label">Temperature ({temperature})</span>
        <input
          type="range"
          min={0}
          max={1}
          step={0.1}
          value={temperature}
          onChange={(e) => set({ temperature: Number(e.target.value) })}
        />
      </label>
      <NumberField
        label="Max tokens / completion tokens (0 = provider default)"
        value={provider.maxTokens}
        min={0}
        step={1}
        parse={(text) => wholeNumberOrDefault(text, 0, 0)}
        onChange={(maxTokens) => set({ maxTokens })}
      />
      <NumberField
        label="Request timeout (seconds)"
        value={provider.timeoutSec ?? DEFAULT_TIMEOUT_SEC}
        min={MIN_TIMEOUT_SEC}
        step={1}
        parse={(text) => wholeNumberOrDefault(text, MIN_TIMEOUT_SEC, DEFAULT_TIMEOUT_SEC)}
        onChange={(timeoutSec) => set({ timeoutSec })}
      />
    </details>
  );
}
