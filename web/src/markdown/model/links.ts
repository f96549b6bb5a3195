const SAFE_SCHEMES = new Set(['http:', 'https:', 'mailto:']);

/** Only absolute http, https and mailto addresses become links; anything else stays text. */
export function isSafeLinkTarget(target: string): boolean {
  let url: URL;
  try {
    url = new URL(target);
  } catch {
    return false;
  }
  return SAFE_SCHEMES.has(url.protocol);
}
