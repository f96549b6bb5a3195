// Provider model listing, the local model runtime and its pulled models.

import * as v from '../core/schema';
import { absentIfWrong, exactlyTrue } from './wire';

import type { LLMConfig } from './settings';

/** A provider's connection settings to try. */
export interface LLMProbeRequest extends LLMConfig {
  /** With a still masked apiKey the engine uses the stored key of this provider row. */
  id?: string;
}

export const LLMModelsResultSchema = v.object({
  ok: v.boolean(),
  models: v.optional(v.array(v.string())),
  /** The provider's own message when ok is false; never contains the key. */
  error: v.optional(v.string()),
});
export type LLMModelsResult = v.InferOutput<typeof LLMModelsResultSchema>;

export const InstalledModelSchema = v.object({
  /** May carry a ":latest" tag. */
  name: v.string(),
  size: v.optional(v.number()),
});
export type InstalledModel = v.InferOutput<typeof InstalledModelSchema>;

/** Read tolerantly: an answer that is not a record, or a field of the wrong type, gives the defaults. */
export const ModelsInstalledResultSchema = v.fallback(
  v.looseObject({
    /** False when the answer lacks it. */
    ok: exactlyTrue,
    /** False when the local runtime is not present or the answer lacks it. */
    available: exactlyTrue,
    /** Empty when the answer lacks it. */
    models: v.fallback(v.array(InstalledModelSchema), () => []),
  }),
  () => ({ ok: false, available: false, models: [] }),
);
export type ModelsInstalledResult = v.InferOutput<typeof ModelsInstalledResultSchema>;

/** Read tolerantly, as the installed models are; `version` and `dir` passed on. */
export const OllamaRuntimeStateSchema = v.fallback(
  v.looseObject({
    /** False when the answer lacks it. */
    ok: exactlyTrue,
    /** A runtime package exists for this operating system and processor. */
    available: exactlyTrue,
    /** A complete download is present. */
    installed: exactlyTrue,
    version: absentIfWrong(v.string()),
    /** The install folder. */
    dir: absentIfWrong(v.string()),
  }),
  () => ({ ok: false, available: false, installed: false }),
);
export type OllamaRuntimeState = v.InferOutput<typeof OllamaRuntimeStateSchema>;
