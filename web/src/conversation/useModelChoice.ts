// The composer's model menu for one chat: a provider model chosen for this chat only, or a local
// model, which the settings document keeps. The settings' local model holds until the user picks.
import { useEffect, useState } from 'react';
import type { FileSettings, ModelRegistryEntry } from '../api';
import type { ComposerModel } from '../composer';
import { chooseModel, modelChoice } from './model/modelChoice';

export interface ModelChoiceState {
  /** The model the context meter counts for. */
  activeModelId: string;
  /** The provider model a send asks for; none while a local model is chosen. */
  sendModel: string | undefined;
  menu: ComposerModel;
}

/** `chooseLocalModel` keeps a picked local model (empty: none). */
export function useModelChoice(
  settings: FileSettings | null,
  localOptions: readonly ModelRegistryEntry[],
  chooseLocalModel: (ref: string) => void,
): ModelChoiceState {
  const [override, setOverride] = useState('');
  const settingsLocalRef = settings?.localLlm?.activeModelRef ?? '';
  const [localRef, setLocalRef] = useState(settingsLocalRef);
  useEffect(() => setLocalRef(settingsLocalRef), [settingsLocalRef]);
  const choice = modelChoice({ settings, override, localRef, localOptions });

  const pick = (value: string) => {
    const next = chooseModel(value, localRef);
    setLocalRef(next.localRef);
    setOverride(next.override);
    if (next.tellEngine !== undefined) chooseLocalModel(next.tellEngine);
  };

  return {
    activeModelId: choice.activeModelId,
    sendModel: localRef ? undefined : choice.effectiveOverride || undefined,
    menu: {
      value: choice.value,
      groups: choice.groups,
      triggerModel: choice.triggerModel,
      triggerProvider: choice.triggerProvider,
      onChange: pick,
    },
  };
}
