// What the wizard says about the endpoint of the current draft.
import type { ResolveSystemURLResult } from '../../api';

const versionPart = (version?: string) => (version ? ` (backend ${version})` : '');

/** The status line of step 2, or null when nothing is known or running. */
export function endpointStatusText(resolving: boolean, resolution: ResolveSystemURLResult | null): string | null {
  if (resolving) return 'Probing the endpoint (ADT well-known + reachable-port sweep)…';
  if (!resolution) return null;
  if (resolution.validated && resolution.swept) {
    return `✔ Endpoint auto-discovered by port probe: ${resolution.resolvedUrl}${versionPart(resolution.version)}`;
  }
  if (resolution.validated) {
    return `✔ Endpoint validated via ADT ${resolution.resolution}${versionPart(resolution.version)}: ${resolution.resolvedUrl}`;
  }
  if (resolution.reached) {
    return '⚠ The server answered but serves no ADT validation endpoints, so the URL could not be validated — it will be used as entered.';
  }
  return "⚠ The URL could not be validated against the system's ADT well-known endpoint — it is an unvalidated guess. If the system sits behind a Web Dispatcher, paste its explicit URL (e.g. https://host:44312).";
}

/** The warning step 3 keeps in view up to Finish, or null when there is nothing to warn of. */
export function unvalidatedWarning(resolution: ResolveSystemURLResult | null, url: string): string | null {
  if (!resolution || resolution.validated || url === '') return null;
  const kind = resolution.resolution === 'convention' ? '443NN convention guess' : 'unvalidated entry';
  const reached = resolution.reached ? ' (the server answered but serves no ADT validation endpoints)' : '';
  return `The ADT URL ${url} could not be validated against the system — it is a ${kind}${reached}. If connect fails, go Back and paste the reachable Web Dispatcher / Fiori URL (e.g. https://host:44312).`;
}
