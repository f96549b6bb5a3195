// The web-search block: backends, the active one, and the fetch and identifier options. It keeps
// no copy of the block: every change goes up whole.
import { useState } from 'react';
import type { WebSearchConfig } from '../../api';
import { addWebSearchProvider, removeWebSearchProvider } from '../model/webSearch';
import { SecretField, SelectField, Switch, TextField } from '../../ui/views';

const ADD_TYPES = [
  { value: 'searxng', label: 'SearXNG (self-hosted, no key)' },
  { value: 'tavily', label: 'Tavily (API key)' },
];

const IDENTIFIER_GUARDS = [
  { value: 'warn', label: 'Warn (search, but flag identifiers)' },
  { value: 'deny', label: 'Deny (block queries carrying identifiers)' },
  { value: 'off', label: 'Off (no check)' },
];

export interface WebSearchSettingsProps {
  value: WebSearchConfig;
  onChange: (next: WebSearchConfig) => void;
}

export function WebSearchSettings({ value, onChange }: WebSearchSettingsProps) {
  const [type, setType] = useState('searxng');
  const [baseUrl, setBaseUrl] = useState('');
  const [key, setKey] = useState('');
  const set = (patch: Partial<WebSearchConfig>) => onChange({ ...value, ...patch });

  const add = () => {
    if (baseUrl.trim() === '') return;
    onChange(addWebSearchProvider(value, { type, baseUrl, key }));
    setBaseUrl('');
    setKey('');
  };

  return (
    <>
      <Switch
        label="Enable web search (lets the assistant search the public web and cite sources for external facts)"
        checked={value.enabled === true}
        onChange={(enabled) => set({ enabled })}
      />
      <h4 className="settings-subgroup-head">Providers</h4>
      {value.providers.length === 0 ? (
        <p className="settings-empty">
          No providers configured. Add a SearXNG instance (key-less) or a Tavily API key below.
        </p>
      ) : (
        // eslint-disable-next-line orvia-engine/drawn-rows -- the search providers the program offers: a few
        value.providers.map((p) => (
          <div key={p.id} className="settings-list-row">
            <label>
              <input
                type="radio"
                name="websearch-active"
                checked={p.id === value.activeProviderId}
                onChange={() => set({ activeProviderId: p.id })}
              />{' '}
              active
            </label>
            <span>
              <strong>{p.type}</strong> · {p.baseUrl ?? ''}
              {p.token ? ' · key set' : ''}
            </span>
            <button type="button" className="btn" onClick={() => onChange(removeWebSearchProvider(value, p.id))}>
              Remove
            </button>
          </div>
        ))
      )}
      <div className="settings-model-add">
        <SelectField label="Search provider type" value={type} options={ADD_TYPES} onChange={setType} />
        <TextField
          label="Search base URL"
          value={baseUrl}
          placeholder="http://localhost:8080 (SearXNG) or leave blank for Tavily default"
          onChange={setBaseUrl}
        />
        {type === 'tavily' ? <SecretField label="Tavily API key" value={key} onChange={setKey} /> : null}
        <button type="button" className="btn" disabled={baseUrl.trim() === ''} onClick={add}>
          Add provider
        </button>
      </div>
      <h4 className="settings-subgroup-head">Options</h4>
      <Switch
        label="Allow WebFetch (read a fetched page's text; the assistant treats it as untrusted input)"
        checked={value.fetchEnabled !== false}
        onChange={(fetchEnabled) => set({ fetchEnabled })}
      />
      <SelectField
        label="Identifier guard:"
        value={value.identifierGuard || 'warn'}
        options={IDENTIFIER_GUARDS}
        onChange={(identifierGuard) => set({ identifierGuard })}
      />
    </>
  );
}
