// The overlay pieces only views loaded on first use draw: the prompt dialog and the copy button.
export { PromptDialog } from './PromptDialog';
export { CopyButton } from './CopyButton';
