import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import type { FileSettings } from '../../api';
import { FakeBridgeClient, type FakeBridgeOptions } from '../../fakeBridge';
import { SettingsView } from '../SettingsView';

const SETTINGS: FileSettings = {
  providers: [{ id: 'p', baseUrl: 'http://localhost:1/v1', model: 'm' }],
  ocr: { enabled: true, engine: 'ollama', model: 'glm-ocr' },
  localLlm: { activeModelRef: '' },
  models: [
    { id: 'mdl-ocr', name: 'GLM OCR', url: 'glm-ocr', ref: 'glm-ocr', type: 'ocr', engine: 'ollama' },
    { id: 'mdl-llm', name: 'Mistral', url: 'mistral:7b', ref: 'mistral:7b', type: 'llm', engine: 'ollama' },
  ],
};

async function open(options: FakeBridgeOptions = {}) {
  const client = new FakeBridgeClient({ settings: SETTINGS, modelsInstalled: ['glm-ocr:latest'], ...options });
  render(<SettingsView client={client} onSaved={() => {}} section="models" />);
  await screen.findByRole('table');
  return client;
}

const row = (name: string) => screen.getByRole('row', { name: new RegExp(name) });

describe('models panel', () => {
  it('joins the registry with the installed list', async () => {
    await open();
    expect(await within(row('GLM OCR')).findByText('Installed · active')).toBeInTheDocument();
    expect(within(row('Mistral')).getByText('Not installed')).toBeInTheDocument();
  });

  it('previews the reference and refuses a duplicate', async () => {
    await open();
    await userEvent.type(screen.getByLabelText('Display name'), 'Again');
    const ref = screen.getByLabelText('Hugging Face URL or model name');
    await userEvent.type(ref, 'bad ref');
    expect(screen.getByText('invalid URL')).toBeInTheDocument();
    await userEvent.clear(ref);
    await userEvent.type(ref, 'glm-ocr');
    await userEvent.click(screen.getByRole('button', { name: 'Add model' }));
    expect(screen.getByRole('alert')).toHaveTextContent('glm-ocr is already in the list.');
    expect(screen.getAllByRole('row')).toHaveLength(3);
  });

  it('adds a model as a draft', async () => {
    await open();
    await userEvent.type(screen.getByLabelText('Display name'), 'LightOn');
    await userEvent.type(screen.getByLabelText('Hugging Face URL or model name'), 'https://huggingface.co/o/r:Q8_0');
    expect(screen.getByText('hf.co/o/r:Q8_0')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Add model' }));
    expect(screen.getByText('Added LightOn. Save to keep.')).toHaveAttribute('role', 'status');
    expect(row('LightOn')).toHaveTextContent('Not installed');
    expect(screen.getByLabelText('Display name')).toHaveValue('');
  });

  it('retyping the active OCR model clears the active choice', async () => {
    await open();
    const radio = screen.getByRole('radio', { name: 'Active OCR model: GLM OCR' });
    expect(radio).toBeChecked();
    await userEvent.selectOptions(screen.getByLabelText('Type of GLM OCR'), 'LLM');
    expect(screen.getByRole('radio', { name: 'Active LLM model: GLM OCR' })).not.toBeChecked();
  });

  it('downloads one model and reads the installed list again', async () => {
    await open();
    await userEvent.click(within(row('Mistral')).getByRole('button', { name: 'Download' }));
    expect(await screen.findByText('mistral:7b downloaded.')).toBeInTheDocument();
    expect(await within(row('Mistral')).findByText('Installed')).toBeInTheDocument();
  });

  it('a cancelled download says so and leaves the row not installed', async () => {
    const client = await open();
    vi.spyOn(client, 'modelDownload').mockImplementation(
      (_ref, onProgress, signal) =>
        new Promise((_resolve, reject) => {
          onProgress({ status: 'downloading', percent: 41.6 });
          signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
        }),
    );
    await userEvent.click(within(row('Mistral')).getByRole('button', { name: 'Download' }));
    expect(await within(row('Mistral')).findByText('42%')).toBeInTheDocument();
    expect(within(row('GLM OCR')).getByRole('button', { name: 'Delete' })).toBeDisabled();
    await userEvent.click(within(row('Mistral')).getByRole('button', { name: 'Cancel' }));
    expect(await screen.findByText('mistral:7b download cancelled.')).toBeInTheDocument();
    expect(within(row('Mistral')).getByText('Not installed')).toBeInTheDocument();
  });

  it('deletes after a confirmation, and a failed delete keeps the entry', async () => {
    const client = await open();
    const remove = vi.spyOn(client, 'modelDelete').mockRejectedValueOnce(new Error('model delete: 503'));
    await userEvent.click(await within(row('GLM OCR')).findByRole('button', { name: 'Delete' }));
    await userEvent.click(within(row('GLM OCR')).getByRole('button', { name: 'Keep' }));
    expect(remove).not.toHaveBeenCalled();
    await userEvent.click(within(row('GLM OCR')).getByRole('button', { name: 'Delete' }));
    await userEvent.click(within(row('GLM OCR')).getByRole('button', { name: 'Confirm delete' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('model delete: 503');
    await userEvent.click(within(row('GLM OCR')).getByRole('button', { name: 'Delete' }));
    await userEvent.click(within(row('GLM OCR')).getByRole('button', { name: 'Confirm delete' }));
    expect(await screen.findByText('glm-ocr removed.')).toBeInTheDocument();
    expect(screen.queryByRole('row', { name: /GLM OCR/ })).toBeNull();
  });

  it('says when the runtime is not bundled', async () => {
    await open({ modelsAvailable: false });
    expect(
      await screen.findByText('Ollama is not bundled in this build — model downloads are unavailable.'),
    ).toBeInTheDocument();
  });

  it('aborts a running download when the view goes away', async () => {
    const client = new FakeBridgeClient({ settings: SETTINGS });
    let signal: AbortSignal | undefined;
    vi.spyOn(client, 'modelDownload').mockImplementation((_ref, _progress, s) => {
      signal = s;
      return new Promise(() => {});
    });
    const view = render(<SettingsView client={client} onSaved={() => {}} section="models" />);
    await userEvent.click(
      await within(await screen.findByRole('row', { name: /Mistral/ })).findByRole('button', { name: 'Download' }),
    );
    view.unmount();
    expect(signal?.aborted).toBe(true);
  });
});
