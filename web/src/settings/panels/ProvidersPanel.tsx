// "AI Providers": the provider table, the active provider's connection and model discovery.
import { useEffect, useRef, useState } from 'react';
import { activeProvider, type ProviderConfig, messageOf } from '../../api';
import { useSettingsPanel } from '../panelContext';
import { inferProviderType, PROVIDER_PRESETS, PROVIDER_TYPE_OPTIONS } from '../model/providerPresets';
import {
  addProvider,
  applyDiscovery,
  applyProviderTypeDefaults,
  deleteActiveProvider,
  discoveryBanner,
  probeFromProvider,
  providerLabel,
  updateProvider,
} from '../model/providers';
import { ProviderAdvanced } from './ProviderAdvanced';
import { ProviderModelField } from './ProviderModelField';
import { Banner, Group, PanelHeading, SecretField, SelectField, TextField, withCurrentOption } from '../../ui/views';

const OPENAI_BASE_URL = PROVIDER_PRESETS[0].baseUrl;

function useDiscovery() {
  const { client, settings, setWorkingCopy } = useSettingsPanel();
  const [discovering, setDiscovering] = useState(false);
  const [banner, setBanner] = useState<{ ok: boolean; text: string } | null>(null);
  const alive = useRef(true);
  useEffect(() => {
    alive.current = true;
    return () => {
      alive.current = false;
    };
  }, []);

  const discover = () => {
    const provider = activeProvider(settings);
    if (!provider || discovering) return;
    // The answer goes to this row even if another provider became active meanwhile.
    const id = provider.id;
    setDiscovering(true);
    client
      .listModels(probeFromProvider(provider))
      .then(
        (answer) => {
          if (!alive.current) return;
          if (answer.ok) {
            const catalog = answer.models ?? [];
            setWorkingCopy((doc) => applyDiscovery(doc, id, catalog, new Date().toISOString()));
            setBanner({ ok: true, text: discoveryBanner(catalog.length) });
          } else {
            setBanner({ ok: false, text: answer.error || 'discovery failed' });
          }
        },
        (err: unknown) => alive.current && setBanner({ ok: false, text: messageOf(err) }),
      )
      .finally(() => alive.current && setDiscovering(false));
  };

  return { discovering, banner, discover };
}

export function ProvidersPanel() {
  const { settings, draft } = useSettingsPanel();
  const { discovering, banner, discover } = useDiscovery();
  const provider = activeProvider(settings);
  if (!provider) return null;

  const edit = (change: (p: ProviderConfig) => ProviderConfig) =>
    draft((doc) => updateProvider(doc, provider.id, change));
  const set = (patch: Partial<ProviderConfig>) => edit((p) => ({ ...p, ...patch }));
  const providerType = provider.providerType || inferProviderType(provider.baseUrl);

  return (
    <>
      <PanelHeading
        title="AI Providers"
        line="Configure the LLM endpoint, model, and auth. Discover models to verify the connection. Works with OpenAI, Anthropic, Gemini, Azure OpenAI, Ollama, LM Studio, vLLM, LocalAI, and more."
      />
      <Group title="LLM providers">
        <div className="settings-row">
          <SelectField
            label="Active provider"
            value={provider.id}
            options={settings.providers.map((p) => ({ value: p.id, label: providerLabel(p) }))}
            onChange={(id) => draft((doc) => ({ ...doc, activeProviderId: id }))}
          />
          <div className="settings-row-actions">
            <button type="button" className="btn" onClick={() => draft(addProvider)}>
              + Add provider
            </button>
            <button
              type="button"
              className="btn btn-danger"
              disabled={settings.providers.length <= 1}
              onClick={() => draft(deleteActiveProvider)}
            >
              Delete
            </button>
          </div>
        </div>
        <TextField label="Name" value={provider.name ?? ''} placeholder="OpenAI" onChange={(name) => set({ name })} />
        <SelectField
          label="Provider type"
          value={providerType}
          options={withCurrentOption(PROVIDER_TYPE_OPTIONS, providerType)}
          onChange={(type) => edit((p) => applyProviderTypeDefaults(p, type))}
        />
        <TextField
          label="Base URL"
          value={provider.baseUrl}
          placeholder={OPENAI_BASE_URL}
          onChange={(baseUrl) => set({ baseUrl })}
        />
        <SecretField
          label="API key"
          value={provider.apiKey ?? ''}
          placeholder="sk-… (leave empty for local servers)"
          onChange={(apiKey) => set({ apiKey })}
        />
        <ProviderModelField provider={provider} onChange={(model) => set({ model })} />
        <ProviderAdvanced provider={provider} edit={edit} />
        <div className="settings-row">
          <button
            type="button"
            className="btn btn-primary"
            disabled={discovering}
            title="Fetch the provider's model list (also confirms the connection)"
            onClick={discover}
          >
            {discovering ? 'Discovering…' : 'Discover models'}
          </button>
        </div>
        {banner ? <Banner ok={banner.ok} text={banner.text} /> : null}
        <p className="settings-note">
          The API key is stored locally in your workspace (<code>.local/orvia/settings.json</code>, gitignored) and only
          sent to the provider above. Changes across these sections commit with the single <strong>Save</strong> button
          at the bottom.
        </p>
      </Group>
    </>
  );
}
