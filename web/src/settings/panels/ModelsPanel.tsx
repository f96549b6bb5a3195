// "Models": the local OCR switch and the registry of models the local runtime pulls. The
// registry is a draft; download and delete act on the runtime at once.
import { useState } from 'react';
import type { FileSettings, ModelRegistryEntry, ModelType } from '../../api';
import { useSettingsPanel } from '../panelContext';
import { addModel, changeModelType, chooseActiveModel, isActiveModel, removeModel } from '../model/modelRegistry';
import { isModelInstalled, normalizeModelRef } from '../model/ocrCatalog';
import { useLocalModels, type LocalModels } from '../useLocalModels';
import { DrawnList } from '../../ui';
import { Banner, Group, PanelHeading, SelectField, Switch, TextField } from '../../ui/views';

const TYPE_OPTIONS: readonly { value: ModelType; label: string }[] = [
  { value: 'ocr', label: 'OCR' },
  { value: 'llm', label: 'LLM' },
];

function AddModelForm({ models }: { models: LocalModels }) {
  const { settings, draft } = useSettingsPanel();
  const [name, setName] = useState('');
  const [url, setUrl] = useState('');
  const [type, setType] = useState<ModelType>('ocr');
  const preview = url.trim() === '' ? null : (normalizeModelRef(url) ?? 'invalid URL');

  const add = () => {
    const result = addModel(settings, name, url, type);
    models.say({ ok: result.ok, text: result.message });
    if (!result.ok) return;
    draft(result.doc);
    setName('');
    setUrl('');
  };

  return (
    <form
      className="settings-model-add"
      onSubmit={(e) => {
        e.preventDefault();
        add();
      }}
    >
      <TextField label="Display name" value={name} placeholder="e.g. LightOnOCR 2 1B" onChange={setName} />
      <TextField
        label="Hugging Face URL or model name"
        value={url}
        placeholder="e.g. org/repo:Q8_0"
        onChange={setUrl}
      />
      <SelectField label="Type" value={type} options={TYPE_OPTIONS} onChange={setType} />
      <button type="submit" className="btn">
        Add model
      </button>
      {preview ? (
        <p className="settings-hint settings-model-preview" aria-live="polite">
          {preview}
        </p>
      ) : null}
    </form>
  );
}

function statusOf(doc: FileSettings, entry: ModelRegistryEntry, models: LocalModels) {
  if (models.downloading === entry.ref) {
    const percent = models.progress?.percent;
    const rounded = percent === undefined ? undefined : Math.round(percent);
    return (
      <span className="settings-model-progress">
        <progress max={100} value={rounded} aria-label={`Downloading ${entry.name}`} />
        <span>{rounded === undefined ? '…' : `${rounded}%`}</span>
      </span>
    );
  }
  if (models.removing(entry.ref)) return 'Removing…';
  if (isModelInstalled(entry.ref, models.installed?.models ?? [])) {
    return isActiveModel(doc, entry) ? 'Installed · active' : 'Installed';
  }
  return 'Not installed';
}

function ModelRow({
  entry,
  models,
  confirming,
  setConfirming,
}: {
  entry: ModelRegistryEntry;
  models: LocalModels;
  confirming: boolean;
  setConfirming: (id: string | null) => void;
}) {
  const { settings, draft } = useSettingsPanel();
  const installed = isModelInstalled(entry.ref, models.installed?.models ?? []);
  const busy = models.downloading !== null || models.removing(entry.ref);

  const confirmDelete = async () => {
    setConfirming(null);
    if (await models.remove(entry.ref)) draft((doc) => removeModel(doc, entry.id));
  };

  let action;
  if (models.downloading === entry.ref) {
    action = (
      <button type="button" className="btn" onClick={models.cancel}>
        Cancel
      </button>
    );
  } else if (installed && confirming) {
    action = (
      <>
        <button type="button" className="btn btn-danger" onClick={confirmDelete}>
          Confirm delete
        </button>
        <button type="button" className="btn" onClick={() => setConfirming(null)}>
          Keep
        </button>
      </>
    );
  } else if (installed) {
    action = (
      <button type="button" className="btn" disabled={busy} onClick={() => setConfirming(entry.id)}>
        Delete
      </button>
    );
  } else {
    action = (
      <button type="button" className="btn" disabled={busy} onClick={() => models.download(entry.ref)}>
        Download
      </button>
    );
  }

  return (
    <tr>
      <td>
        <input
          type="radio"
          name={`active-model-${entry.type}`}
          aria-label={`Active ${entry.type === 'ocr' ? 'OCR' : 'LLM'} model: ${entry.name}`}
          checked={isActiveModel(settings, entry)}
          onChange={() => draft((doc) => chooseActiveModel(doc, entry))}
        />
      </td>
      <td>
        <div className="settings-model-name">{entry.name}</div>
        <code className="settings-model-ref">{entry.ref}</code>
      </td>
      <td>
        <select
          className="field"
          aria-label={`Type of ${entry.name}`}
          value={entry.type}
          onChange={(e) => draft((doc) => changeModelType(doc, entry.id, e.target.value as ModelType))}
        >
          {TYPE_OPTIONS.map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </select>
      </td>
      <td>{statusOf(settings, entry, models)}</td>
      <td>
        <div className="settings-model-actions">{action}</div>
      </td>
    </tr>
  );
}

export function ModelsPanel() {
  const { settings, draft, client } = useSettingsPanel();
  const models = useLocalModels(client);
  const [confirming, setConfirming] = useState<string | null>(null);
  const entries = settings.models ?? [];

  return (
    <>
      <PanelHeading
        title="Models"
        line="Manage OCR and LLM models pulled from Hugging Face via bundled Ollama. Add by name + URL, mark OCR or LLM, then download."
      />
      <Group title="Models">
        <p>
          Manage OCR and LLM models pulled from Hugging Face via bundled Ollama. Add a model by name + URL, mark it OCR
          or LLM, then download. Only the OCR type is wired to extraction today; local-LLM chat is a follow-up.
        </p>
        <Switch
          label="Enable local OCR (extract text from images & PDFs)"
          checked={settings.ocr?.enabled === true}
          onChange={(enabled) => draft((doc) => ({ ...doc, ocr: { ...doc.ocr, enabled } }))}
        />
        <AddModelForm models={models} />
        {models.installed && !models.installed.available ? (
          <p className="settings-note" role="note">
            Ollama is not bundled in this build — model downloads are unavailable.
          </p>
        ) : null}
        <table className="settings-model-table">
          <thead>
            <tr>
              <th scope="col">Active</th>
              <th scope="col">Model</th>
              <th scope="col">Type</th>
              <th scope="col">Status</th>
              <th scope="col">Action</th>
            </tr>
          </thead>
          {entries.length === 0 ? (
            <tbody>
              <tr>
                <td colSpan={5} className="settings-empty">
                  No models yet — add one above.
                </td>
              </tr>
            </tbody>
          ) : (
            <DrawnList as="tbody" list="models" rows={entries} rowSize={44}>
              {(entry) => (
                <ModelRow
                  key={entry.id}
                  entry={entry}
                  models={models}
                  confirming={confirming === entry.id}
                  setConfirming={setConfirming}
                />
              )}
            </DrawnList>
          )}
        </table>
        {models.message ? <Banner ok={models.message.ok} text={models.message.text} /> : null}
      </Group>
    </>
  );
}
