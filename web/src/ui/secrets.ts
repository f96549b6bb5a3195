// A secret the engine handed back masked is shown and sent back as received; the engine then
// keeps the stored value.
export function isMaskedSecret(value: string | undefined): boolean {
  return (value ?? '').includes('•');
}

export const SAVED_SECRET_HINT = '(saved — re-type to replace)';
