// Inside the shell the lines go to its log file; otherwise, or when that fails, to the console.
import { isDesktopShell } from '../desktop/shellBridge';
import { shellLog } from '../desktop/updaterBridge';
import { formatLogLine } from './model/logLine';
import type { LogAttributes, LogLevel, UpdaterLogger } from './model/types';

function toConsole(level: LogLevel, line: string): void {
  console[level](line);
}

function write(level: LogLevel, message: string, attributes?: LogAttributes): void {
  try {
    const line = formatLogLine(message, level, attributes);
    if (!isDesktopShell()) {
      toConsole(level, line);
      return;
    }
    shellLog(level, line).catch(() => toConsole(level, line));
  } catch {
    // Logging never breaks the updater.
  }
}

export const updaterLog: UpdaterLogger = {
  info: (message, attributes) => write('info', message, attributes),
  warn: (message, attributes) => write('warn', message, attributes),
  error: (message, attributes) => write('error', message, attributes),
  debug: (message, attributes) => write('debug', message, attributes),
};
