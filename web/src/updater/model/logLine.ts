import type { LogAttributes, LogLevel } from './types';

function formatValue(value: string | number | boolean): string {
  if (typeof value !== 'string') return String(value);
  if (value === '') return '""';
  return /[\s="]/.test(value) ? JSON.stringify(value) : value;
}

/** One structured line: the message, the component, the level, then each attribute in order. */
export function formatLogLine(message: string, level: LogLevel, attributes: LogAttributes = {}): string {
  let line = `${message} component=updater level=${level}`;
  for (const [name, value] of Object.entries(attributes)) line += ` ${name}=${formatValue(value)}`;
  return line;
}
