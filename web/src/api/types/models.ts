// Provider model listing, the local model runtime and its pulled models.

import type { LLMConfig } from './settings';

/** The runtime release the engine downloads on request. */
export const OLLAMA_RUNTIME_VERSION = 'v0.31.1';

/** A provider's connection settings to try. */
export interface LLMProbeRequest extends LLMConfig {
  /** With a still masked apiKey the engine uses the stored key of this provider row. */
  id?: string;
}

export interface LLMModelsResult {
  ok: boolean;
  models?: string[];
  /** The provider's own message when ok is false; never contains the key. */
  error?: string;
}

export interface InstalledModel {
  /** May carry a ":latest" tag. */
  name: string;
  size?: number;
}

export interface ModelsInstalledResult {
  /** False when the answer lacks it. */
  ok: boolean;
  /** False when the local runtime is not present or the answer lacks it. */
  available: boolean;
  /** Empty when the answer lacks it. */
  models: InstalledModel[];
}

export interface OllamaRuntimeState {
  /** False when the answer lacks it. */
  ok: boolean;
  /** A runtime package exists for this operating system and processor. */
  available: boolean;
  /** A complete download is present. */
  installed: boolean;
  version?: string;
  /** The install folder. */
  dir?: string;
}
