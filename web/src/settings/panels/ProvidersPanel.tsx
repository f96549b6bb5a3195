// "AI Providers": the provider table, the active provider's connection and model discovery.
import { useState } from 'react';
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
import {
  Banner,
  Group,
  PanelHeading,
  SecretField,
  SelectField,
  TextField,
  useEngineRead,
  withCurrentOption,
} from '../../ui/views';

const OPENAI_BASE_URL = PROVIDER_PRESETS[0].baseUrl;

/** The model discovery of the active provider, asked for by a press. */
function useDiscovery() {
  const { client, settings, setWorkingCopy } = useSettingsPanel();
  const [banner, setBanner] = useState<{ ok: boolean; text: string } | null>(null);
  // Each press asks anew; the answer goes to the row pressed for, even if another became active.
  const [asked, setAsked] = useState<{ id: string; probe: ReturnType<typeof probeFromProvider> } | null>(null);
  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read before the first press
  const discovery = useEngineRead(asked === null ? null : () => client.listModels(asked.probe), [client, asked], {
    onAnswer: (answer) => {
      if (!asked) return;
      if (answer.ok) {
        const catalog = answer.models ?? [];
        setWorkingCopy((doc) => applyDiscovery(doc, asked.id, catalog, new Date().toISOString()));
        setBanner({ ok: true, text: discoveryBanner(catalog.length) });
      } else {
        setBanner({ ok: false, text: answer.error || 'discovery failed' });
      }
    },
    onFailure: (err) => setBanner({ ok: false, text: messageOf(err) }),
  });
  const discovering = asked !== null && discovery.loading;

  const discover = () => {
    const provider = activeProvider(settings);
    if (!provider || discovering) return;
    setAsked({ id: provider.id, probe: probeFromProvider(provider) });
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
