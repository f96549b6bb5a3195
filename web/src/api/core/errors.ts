// Error kinds of the engine client. Callers tell them apart by type (instanceof),
// and some branch on the HTTP status that the area kinds carry.

export const TRANSPORT_ERROR_MESSAGE =
  'Could not reach the local Quarn service (transport error). The request did not reach the backend.';

/** A request that never reached the engine, for the few operations that convert the network failure. */
export class TransportError extends Error {
  override readonly name: string = 'TransportError';
  constructor(message: string = TRANSPORT_ERROR_MESSAGE) {
    super(message);
  }
}

/** Common shape of the area errors: a message and the HTTP status of the failed answer. */
export abstract class AreaError extends Error {
  readonly status: number;
  constructor(message: string, status: number) {
    super(message);
    this.status = status;
  }
}

export class KBError extends AreaError {
  override readonly name: string = 'KBError';
}
export class MindError extends AreaError {
  override readonly name: string = 'MindError';
}
export class ProjectError extends AreaError {
  override readonly name: string = 'ProjectError';
}
export class DashboardError extends AreaError {
  override readonly name: string = 'DashboardError';
}
export class FlowError extends AreaError {
  override readonly name: string = 'FlowError';
}
export class BriefError extends AreaError {
  override readonly name: string = 'BriefError';
}
export class ConnectorsError extends AreaError {
  override readonly name: string = 'ConnectorsError';
}
export class ODataError extends AreaError {
  override readonly name: string = 'ODataError';
}
export class InvoiceDeskError extends AreaError {
  override readonly name: string = 'InvoiceDeskError';
}

/**
 * The one text a failure shows: an error's message, or a rejection's own text (the shell bridge
 * rejects with plain text); failing both, the caller's fallback, else the value as text.
 */
export function messageOf(failure: unknown, fallback?: string): string {
  if (failure instanceof Error && failure.message) return failure.message;
  if (typeof failure === 'string' && failure) return failure;
  return fallback ?? String(failure);
}
