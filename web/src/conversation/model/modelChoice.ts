// The composer's model menu: the provider's default, the installed local models and the
// provider's discovered models, and what the trigger shows.
import { activeProvider, type FileSettings, type InstalledModel, type ModelRegistryEntry } from '../../api';
import type { ModelMenuGroup } from '../../composer';

export const LOCAL_PREFIX = 'local::';

/** Registry entries of type "llm" whose reference is an installed model's name. */
export function localModelOptions(
  registry: readonly ModelRegistryEntry[] | undefined,
  installed: readonly InstalledModel[],
): ModelRegistryEntry[] {
  const names = new Set(installed.map((m) => m.name));
  return (registry ?? []).filter((entry) => entry.type === 'llm' && names.has(entry.ref));
}

export interface ModelChoiceInput {
  settings: FileSettings | null | undefined;
  override: string;
  localRef: string;
  localOptions: readonly ModelRegistryEntry[];
}

export interface ModelChoice {
  /** The override when it is one of the provider's models, else empty (the default). */
  effectiveOverride: string;
  /** The override in effect, else the provider's configured model, else empty. */
  activeModelId: string;
  groups: ModelMenuGroup[];
  value: string;
  triggerModel: string;
  triggerProvider?: string;
}

function providerLabel(providerType?: string): string | undefined {
  if (!providerType) return undefined;
  return providerType.charAt(0).toUpperCase() + providerType.slice(1);
}

export function modelChoice({ settings, override, localRef, localOptions }: ModelChoiceInput): ModelChoice {
  const provider = activeProvider(settings);
  const label = providerLabel(provider?.providerType);
  const options = provider?.models ?? [];
  const providerModel = provider?.model ?? '';
  const effectiveOverride = options.includes(override) ? override : '';

  const groups: ModelMenuGroup[] = [
    {
      label: 'Default',
      options: [{ value: '', label: providerModel ? `Default (${providerModel})` : 'Default' }],
    },
  ];
  if (localOptions.length > 0) {
    groups.push({
      label: 'Local · Ollama',
      options: localOptions.map((entry) => ({ value: LOCAL_PREFIX + entry.ref, label: entry.name || entry.ref })),
    });
  }
  if (options.length > 0) {
    groups.push({ label: label ?? 'Provider', options: options.map((id) => ({ value: id, label: id })) });
  }

  const local = localRef ? localOptions.find((entry) => entry.ref === localRef) : undefined;
  return {
    effectiveOverride,
    activeModelId: effectiveOverride || providerModel,
    groups,
    value: localRef ? LOCAL_PREFIX + localRef : effectiveOverride,
    triggerModel: localRef ? local?.name || localRef : effectiveOverride || 'Default',
    triggerProvider: localRef ? 'Local' : effectiveOverride || providerModel ? label : undefined,
  };
}

/** What choosing a menu value changes: the local reference, the override, and what the engine is told. */
export function chooseModel(
  value: string,
  currentLocalRef: string,
): { localRef: string; override: string; tellEngine?: string } {
  if (value.startsWith(LOCAL_PREFIX)) {
    const ref = value.slice(LOCAL_PREFIX.length);
    return { localRef: ref, override: '', tellEngine: ref };
  }
  return { localRef: '', override: value, tellEngine: currentLocalRef ? '' : undefined };
}
