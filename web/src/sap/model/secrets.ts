// A secret the engine handed back masked contains "•"; it is sent back as received.
export function isMaskedKey(value: string | undefined): boolean {
  return (value ?? '').includes('•');
}
