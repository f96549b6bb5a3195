import { describe, expect, it } from 'vitest';
import { isModelInstalled, normalizeModelRef, ocrRefBase } from './ocrCatalog';

describe('normalizeModelRef', () => {
  it.each([
    ['https://www.huggingface.co/org/repo:Q8_0?download=1#x/', 'hf.co/org/repo:Q8_0'],
    ['https://huggingface.co/org/repo/', 'hf.co/org/repo'],
    ['HF.CO/Org/Repo:Q4_K_M', 'hf.co/Org/Repo:Q4_K_M'],
    ['org/repo', 'hf.co/org/repo'],
    ['  glm-ocr  ', 'glm-ocr'],
    ['llama3.2:1b', 'llama3.2:1b'],
    ['//org/repo', 'hf.co/org/repo'],
  ])('%s gives %s', (input, ref) => {
    expect(normalizeModelRef(input)).toBe(ref);
  });

  it.each([
    '',
    '   ',
    'glm ocr',
    'https://huggingface.co',
    'hf.co/',
    'www.huggingface.co',
    'org//repo',
    'https://o/r/https://x',
    'org/repo$',
  ])('%j is not usable', (input) => {
    expect(normalizeModelRef(input)).toBeUndefined();
  });
});

describe('installed models', () => {
  it.each([
    ['glm-ocr', 'glm-ocr:latest', true],
    ['glm-ocr:latest', 'glm-ocr', true],
    ['hf.co/o/r:Q8_0', 'hf.co/o/r:latest', false],
    ['hf.co/o/r:Q8_0', 'hf.co/o/r:Q8_0', true],
    ['mistral:7b', 'mistral', false],
  ])('%s against installed %s: %s', (ref, installed, expected) => {
    expect(isModelInstalled(ref, [{ name: installed }])).toBe(expected);
  });

  it('drops only a trailing latest tag', () => {
    expect(ocrRefBase(' a:latest ')).toBe('a');
    expect(ocrRefBase('a:Q8_0')).toBe('a:Q8_0');
  });
});
