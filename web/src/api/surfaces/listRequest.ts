// List answers of the connector, OData and Mind operations.
import {
  engineMessage,
  labelMessage,
  parseJSONOrUndefined,
  readErrorBody,
  sendRaw,
  type AreaErrorClass,
  type RequestContext,
  type RequestSpec,
} from '../core/request';

export type ListSpec = Omit<RequestSpec, 'rule' | 'listBodyLabel' | 'errorKind'> & { errorKind: AreaErrorClass };

/**
 * Sends a request whose answer is a list; an answer that is not a list gives an empty list.
 * A failure carries the engine's `error`, else the label and status; a failure body that is a
 * JSON list gives `listLabel` (the short label of a few operations) and the status instead.
 */
export async function requestList<T>(ctx: RequestContext, spec: ListSpec, listLabel = spec.label): Promise<T[]> {
  const res = await sendRaw(ctx, { ...spec, rule: 'message' });
  if (!res.ok) {
    const body = await readErrorBody(res);
    const message = Array.isArray(body)
      ? labelMessage(listLabel, res.status)
      : engineMessage(body, spec.label, res.status);
    throw new spec.errorKind(message, res.status);
  }
  const parsed = parseJSONOrUndefined(await res.text());
  return Array.isArray(parsed) ? (parsed as T[]) : [];
}
