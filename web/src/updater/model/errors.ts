/** 401 or 403 as a whole number, so "4010" is not one. */
export function isAuthError(error: string | null | undefined): boolean {
  return !!error && /(?<!\d)(401|403)(?!\d)/.test(error);
}

/** The banner already says "Update check failed": the shell's own prefix is not repeated. */
export function withoutCheckPrefix(error: string): string {
  return error.replace(/^update check failed:\s*/i, '');
}

export function errorDetail(error: string, tokenSet: boolean): string {
  return tokenSet && isAuthError(error) ? `${error} — the saved token was rejected.` : error;
}

export function failureName(failure: unknown): string {
  return failure instanceof Error ? failure.name : 'Error';
}
