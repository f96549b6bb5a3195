// List answers of the connector, OData and Mind operations.
import { listOrNone } from './answerFields';
import type * as v from '../core/schema';
import {
  engineMessage,
  labelMessage,
  readErrorBody,
  readTolerant,
  sendRaw,
  type AreaErrorClass,
  type RequestContext,
  type RequestSpec,
} from '../core/request';

export type ListSpec = Omit<RequestSpec, 'rule' | 'listBodyLabel' | 'errorKind'> & { errorKind: AreaErrorClass };

/**
 * Sends a request whose answer is a list of `row`; null, nothing or not JSON gives an empty list,
 * any other answer that is not such a list the operation's invalid-answer error.
 * A failure carries the engine's `error`, else the label and status; a failure body that is a
 * JSON list gives `listLabel` (the short label of a few operations) and the status instead.
 */
export async function requestList<S extends v.GenericSchema>(
  ctx: RequestContext,
  spec: ListSpec,
  row: S,
  listLabel = spec.label,
): Promise<v.InferOutput<S>[]> {
  const res = await sendRaw(ctx, { ...spec, rule: 'message' });
  if (!res.ok) {
    const body = await readErrorBody(res);
    const message = Array.isArray(body)
      ? labelMessage(listLabel, res.status)
      : engineMessage(body, spec.label, res.status);
    throw new spec.errorKind(message, res.status);
  }
  return readTolerant(res, spec, listOrNone(row));
}
