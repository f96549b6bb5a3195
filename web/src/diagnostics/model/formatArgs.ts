export function errorText(error: Error): string {
  return error.stack || `${error.name}: ${error.message}`;
}

function argText(arg: unknown): string {
  if (typeof arg === 'string') return arg;
  if (arg instanceof Error) return errorText(arg);
  if (arg !== null && typeof arg === 'object') {
    try {
      return JSON.stringify(arg);
    } catch {
      return Object.prototype.toString.call(arg);
    }
  }
  return String(arg);
}

/** The text of one console call's arguments, as the log ring keeps it. */
export function formatArgs(args: readonly unknown[]): string {
  return args.map(argText).join(' ');
}
