// The steps of one opening of the SAP login wizard, as a reducer: what each choice, edit and
// engine answer does to the wizard's state. The hook that runs the requests is a thin
// connection to it.
import type { ResolveSystemURLResult, SystemSummary } from '../../api';
import { systemKey } from './adtUrl';
import {
  BLANK_DRAFT,
  authFromHint,
  clearsResolution,
  draftFromPick,
  editDraft,
  seededResolution,
  type AuthMethod,
  type SettingsDraft,
  type Step,
  type WizardMode,
} from './draft';
import { adoptedURL } from './requests';

export interface WizardState {
  step: Step;
  mode: WizardMode;
  /** The landscape's systems, and its notice or the read failure's text. */
  systems: SystemSummary[];
  notice: string | null;
  loading: boolean;
  selectedKey: string | null;
  picked: SystemSummary | null;
  draft: SettingsDraft;
  authMethod: AuthMethod;
  user: string;
  password: string;
  pin: string;
  busy: boolean;
  error: string | null;
  resolution: ResolveSystemURLResult | null;
  resolving: boolean;
  /** The user typed the address themselves. */
  typedURL: boolean;
}

export const INITIAL_WIZARD: WizardState = {
  step: 'select',
  mode: 'discovered',
  systems: [],
  notice: null,
  loading: true,
  selectedKey: null,
  picked: null,
  draft: BLANK_DRAFT,
  authMethod: 'password',
  user: '',
  password: '',
  pin: '',
  busy: false,
  error: null,
  resolution: null,
  resolving: false,
  typedURL: false,
};

export type WizardAction =
  | { type: 'landscape'; systems: SystemSummary[]; notice: string | null }
  | { type: 'select'; key: string | null }
  | { type: 'pick'; entry: SystemSummary }
  | { type: 'start-manual' }
  | { type: 'edit'; field: keyof SettingsDraft; value: string }
  | { type: 'credential'; field: 'user' | 'password' | 'pin'; value: string }
  | { type: 'auth-method'; method: AuthMethod }
  | { type: 'resolving'; on: boolean }
  /**
   * An endpoint answer that is the newest: after a pick the engine's address replaces the picked
   * one unless the user edited it meanwhile (`cameWith` is the picked address); on leaving the
   * settings a validated address other than the shown one is adopted.
   */
  | { type: 'resolved'; answer: ResolveSystemURLResult; after: 'pick'; cameWith: string }
  | { type: 'resolved'; answer: ResolveSystemURLResult; after: 'leave' }
  | { type: 'show-logon' }
  | { type: 'finish-started' }
  | { type: 'finish-ended'; failure: string | null }
  | { type: 'back' };

function resolvedDraft(draft: SettingsDraft, action: Extract<WizardAction, { type: 'resolved' }>): SettingsDraft {
  const { answer } = action;
  if (action.after === 'pick') {
    return answer.validated && answer.resolvedUrl && draft.url === action.cameWith
      ? { ...draft, url: answer.resolvedUrl }
      : draft;
  }
  const url = adoptedURL(answer, draft.url);
  return url ? { ...draft, url } : draft;
}

export function wizardReducer(state: WizardState, action: WizardAction): WizardState {
  switch (action.type) {
    case 'landscape':
      return { ...state, systems: action.systems, notice: action.notice, loading: false };
    case 'select':
      return { ...state, selectedKey: action.key };
    case 'pick': {
      const { entry } = action;
      return {
        ...state,
        mode: 'discovered',
        selectedKey: systemKey(entry),
        picked: entry,
        draft: draftFromPick(entry),
        resolution: seededResolution(entry),
        typedURL: false,
        authMethod: authFromHint(entry),
        step: 'settings',
      };
    }
    case 'start-manual':
      return {
        ...state,
        mode: 'manual',
        selectedKey: null,
        picked: null,
        draft: BLANK_DRAFT,
        resolution: null,
        typedURL: false,
        authMethod: 'password',
        step: 'settings',
      };
    case 'edit':
      return {
        ...state,
        draft: editDraft(state.draft, action.field, action.value),
        resolution: clearsResolution(action.field) ? null : state.resolution,
        typedURL: state.typedURL || action.field === 'url',
      };
    case 'credential':
      return { ...state, [action.field]: action.value };
    case 'auth-method':
      return { ...state, authMethod: action.method };
    case 'resolving':
      return { ...state, resolving: action.on };
    case 'resolved':
      return { ...state, resolution: action.answer, draft: resolvedDraft(state.draft, action) };
    case 'show-logon':
      return { ...state, step: 'logon' };
    case 'finish-started':
      return { ...state, error: null, busy: true };
    case 'finish-ended':
      // After a refusal the user goes Back to fix the address and finishes again without retyping.
      return action.failure
        ? { ...state, busy: false, error: action.failure }
        : { ...state, busy: false, password: '', pin: '' };
    case 'back':
      return { ...state, step: state.step === 'logon' ? 'settings' : 'select' };
  }
}
