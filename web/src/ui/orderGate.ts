// Numbers operations as they start, so that only the newest one applies its result.

export interface OrderGate {
  /** Takes the next number. */
  begin(): number;
  /** True while no operation started after the one holding this number. */
  isLatest(ticket: number): boolean;
}

export function createOrderGate(): OrderGate {
  let last = 0;
  return {
    begin: () => ++last,
    isLatest: (ticket) => ticket === last,
  };
}
