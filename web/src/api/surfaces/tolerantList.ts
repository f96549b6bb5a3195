// List answers of runs and flows: a fresh workspace answers null (or something
// that is not a list, or not JSON at all), which shows as an empty list.

import { requestTolerant, type RequestContext, type RequestSpec } from '../core/request';

export async function requestList<T>(ctx: RequestContext, spec: RequestSpec): Promise<T[]> {
  const answer = await requestTolerant<unknown>(ctx, spec, []);
  return Array.isArray(answer) ? (answer as T[]) : [];
}
