import { describe, expect, it } from 'vitest';
import type { FileSettings } from '../../api';
import { addModel, changeModelType, chooseActiveModel, removeModel } from './modelRegistry';

const doc: FileSettings = {
  providers: [],
  ocr: { enabled: true, engine: 'ollama', model: 'glm-ocr' },
  localLlm: { activeModelRef: 'llama3.2:1b' },
  models: [
    { id: 'm-ocr', name: 'GLM', url: 'glm-ocr', ref: 'glm-ocr', type: 'ocr', engine: 'ollama' },
    { id: 'm-llm', name: 'Llama', url: 'llama3.2:1b', ref: 'llama3.2:1b', type: 'llm', engine: 'ollama' },
  ],
};

describe('adding a model', () => {
  it('appends a normalised entry', () => {
    const result = addModel(doc, ' LightOn ', ' https://huggingface.co/o/r:Q8_0 ', 'ocr');
    expect(result).toMatchObject({ ok: true, message: 'Added LightOn. Save to keep.' });
    if (!result.ok) return;
    expect(result.doc.models?.[2]).toMatchObject({
      name: 'LightOn',
      url: 'https://huggingface.co/o/r:Q8_0',
      ref: 'hf.co/o/r:Q8_0',
      type: 'ocr',
      engine: 'ollama',
    });
    expect(result.doc.models?.[2].id).toMatch(/^mdl-.{8}$/);
  });

  it.each([
    ['  ', 'glm-ocr2', 'Enter a model name.'],
    ['X', 'not valid', 'Enter a valid Hugging Face URL or model name.'],
    ['X', ' glm-ocr ', 'glm-ocr is already in the list.'],
  ])('refuses name %j with reference %j', (name, url, message) => {
    expect(addModel(doc, name, url, 'ocr')).toEqual({ ok: false, message });
  });
});

describe('active models', () => {
  it('sets the OCR model inside the OCR block and replaces the local LLM block', () => {
    const extra = { id: 'x', name: 'X', url: 'x', ref: 'x', type: 'llm' as const };
    expect(chooseActiveModel(doc, { ...extra, type: 'ocr' }).ocr).toEqual({
      enabled: true,
      engine: 'ollama',
      model: 'x',
    });
    expect(chooseActiveModel(doc, extra).localLlm).toEqual({ activeModelRef: 'x' });
  });

  it.each([
    ['m-ocr', 'llm', { ocr: { enabled: true, engine: 'ollama', model: '' }, localLlm: doc.localLlm }],
    ['m-llm', 'ocr', { ocr: doc.ocr, localLlm: { activeModelRef: '' } }],
  ] as const)('retyping the active %s to %s clears its reference', (id, type, expected) => {
    const next = changeModelType(doc, id, type);
    expect({ ocr: next.ocr, localLlm: next.localLlm }).toEqual(expected);
    expect(next.models?.find((m) => m.id === id)?.type).toBe(type);
  });

  it('removing the active OCR model clears it and keeps the other', () => {
    const next = removeModel(doc, 'm-ocr');
    expect(next.models?.map((m) => m.id)).toEqual(['m-llm']);
    expect(next.ocr?.model).toBe('');
    expect(next.localLlm?.activeModelRef).toBe('llama3.2:1b');
  });
});
