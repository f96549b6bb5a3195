import { act, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { FileSettings, LLMModelsResult } from '../../api';
import { FakeBridgeClient } from '../../fakeBridge';
import { SettingsView } from '../SettingsView';

const SETTINGS: FileSettings = {
  providers: [
    {
      id: 'prov-a',
      name: 'Cloud',
      providerType: 'openai',
      baseUrl: 'https://api.openai.com/v1',
      apiKey: 'sk-stored',
      model: 'gpt-x',
      models: ['gpt-x', 'gpt-y'],
    },
  ],
  activeProviderId: 'prov-a',
};

async function open(settings = SETTINGS) {
  const client = new FakeBridgeClient({ settings });
  render(<SettingsView client={client} onSaved={() => {}} />);
  await screen.findByRole('navigation', { name: 'Settings sections' });
  return client;
}

const model = () => screen.getByRole('combobox', { name: 'Model' });

describe('providers panel', () => {
  it('shows the masked key as received, as a password field without autofill', async () => {
    await open();
    const key = screen.getByLabelText(/^API key/);
    expect(key).toHaveValue('••••');
    expect(key).toHaveAttribute('type', 'password');
    expect(key).toHaveAttribute('autocomplete', 'new-password');
    expect(screen.getByText('(saved — re-type to replace)')).toBeInTheDocument();
  });

  it.each([
    ['the inferred type when none is stored', undefined, 'https://api.groq.com/openai/v1', 'groq'],
    ['a stored type this form does not list', 'vllm-cluster', 'https://llm.example.org/v1', 'vllm-cluster'],
  ])('shows %s', async (_case, providerType, baseUrl, shown) => {
    await open({ providers: [{ id: 'p', providerType, baseUrl, model: 'm' }] });
    expect(screen.getByRole('combobox', { name: 'Provider type' })).toHaveValue(shown);
  });

  it('adds a provider, makes it active, and never deletes the last one', async () => {
    await open();
    expect(screen.getByRole('button', { name: 'Delete' })).toBeDisabled();
    await userEvent.click(screen.getByRole('button', { name: '+ Add provider' }));
    expect(screen.getByLabelText('Name')).toHaveValue('New provider');
    expect(screen.getByRole('combobox', { name: 'Provider type' })).toHaveValue('openai-compatible');
    expect(screen.getByRole('textbox', { name: 'Model' })).toHaveAttribute('placeholder', 'gpt-4o-mini');
    await userEvent.selectOptions(screen.getByRole('combobox', { name: 'Provider type' }), 'mistral');
    expect(screen.getByLabelText('Name')).toHaveValue('Mistral AI');
    expect(screen.getByLabelText('Base URL')).toHaveValue('https://api.mistral.ai/v1');
    await userEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(screen.getByLabelText('Name')).toHaveValue('Cloud');
  });

  it('"Custom…" empties the model and offers a free-text id', async () => {
    await open();
    expect(model()).toHaveValue('gpt-x');
    await userEvent.selectOptions(model(), 'Custom…');
    const custom = screen.getByPlaceholderText('model id');
    expect(custom).toHaveValue('');
    await userEvent.type(custom, 'my-model');
    expect(model()).toHaveValue('__custom__');
    expect(custom).toHaveValue('my-model');
  });

  it('discovers with the row id and the masked key, and fills the catalog', async () => {
    const client = await open();
    const list = vi.spyOn(client, 'listModels');
    await userEvent.click(screen.getByRole('button', { name: 'Discover models' }));
    expect(await screen.findByText('Connected — found 4 models.')).toBeInTheDocument();
    expect(list).toHaveBeenCalledWith(expect.objectContaining({ id: 'prov-a', apiKey: '••••' }));
    expect(
      within(model())
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual(['gpt-4o-mini', 'gpt-4o', 'gpt-4.1-mini', 'o4-mini', 'Custom…']);
    expect(model()).toHaveValue('gpt-4o-mini');
  });

  it.each<[string, () => Promise<LLMModelsResult>, string]>([
    ['a refusal', async () => ({ ok: false, error: '401 invalid key' }), '401 invalid key'],
    ['a bare refusal', async () => ({ ok: false }), 'discovery failed'],
    ['an engine error', async () => Promise.reject(new Error('llm-models: 502')), 'llm-models: 502'],
  ])('keeps the catalog on %s', async (_case, answer, text) => {
    const client = await open();
    vi.spyOn(client, 'listModels').mockImplementation(answer);
    await userEvent.click(screen.getByRole('button', { name: 'Discover models' }));
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(within(model()).getAllByRole('option')).toHaveLength(3);
  });

  it('lands a late discovery answer on the row it was asked for, keeping later edits', async () => {
    const client = await open();
    let answer!: (result: LLMModelsResult) => void;
    vi.spyOn(client, 'listModels').mockReturnValue(new Promise((resolve) => (answer = resolve)));
    await userEvent.click(screen.getByRole('button', { name: 'Discover models' }));
    expect(screen.getByRole('button', { name: 'Discovering…' })).toBeDisabled();
    await userEvent.type(screen.getByLabelText('Name'), ' EU');
    await userEvent.click(screen.getByRole('button', { name: '+ Add provider' }));
    await act(async () => answer({ ok: true, models: ['z-1'] }));
    await userEvent.selectOptions(screen.getByLabelText('Active provider'), 'prov-a');
    expect(screen.getByLabelText('Name')).toHaveValue('Cloud EU');
    expect(model()).toHaveValue('z-1');
  });
});
