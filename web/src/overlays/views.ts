// The overlay pieces only views loaded on first use draw: the prompt dialog and the copy button.
export { PromptDialog, type PromptDialogProps } from './PromptDialog';
export { CopyButton, type CopyButtonProps } from './CopyButton';
