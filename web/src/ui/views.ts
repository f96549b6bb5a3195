// What only views loaded on first use draw: the form kit of the settings panels, the engine read
// hook and the state of a read, the scroll box that follows its bottom and the focus after a removed row. Apart from
// index.ts so that none of it is part of the first screen's script.
export {
  Banner,
  Group,
  NumberField,
  PanelHeading,
  SecretField,
  SelectField,
  Switch,
  TextField,
  useSecretInput,
  withCurrentOption,
} from './fields';
export { useStickToBottom, watchSize, type StickToBottom } from './useStickToBottom';
export { useRowFocusAfterRemoval } from './useRowFocusAfterRemoval';
export { useEngineRead, type EngineRead } from './useEngineRead';
export { ReadState } from './ReadState';
