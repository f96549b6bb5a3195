// The learned user profile: the only operations sent with the sign-in token.
import { requestJSON, requestVoid, type RequestContext, type RequestSpec } from '../core/request';
import { UserMindProfileResponseSchema, type UserMindFieldRequest, type UserMindProfileResponse } from '../types/mind';

export interface UserMindClient {
  usermindProfile(): Promise<UserMindProfileResponse>;
  usermindFieldPut(req: UserMindFieldRequest): Promise<void>;
  usermindFieldDelete(field: string): Promise<void>;
  usermindFieldDisagree(req: UserMindFieldRequest): Promise<void>;
  usermindConfirm(field: string): Promise<void>;
  usermindPause(on: boolean): Promise<void>;
  usermindClearAll(confirmToken: string): Promise<void>;
  usermindExport(): Promise<UserMindProfileResponse>;
  usermindSync(): Promise<void>;
}

/** Authorised, and failing with the operation's name and the status (the body is never read). */
function authed(label: keyof UserMindClient, spec: Omit<RequestSpec, 'label' | 'rule' | 'authed'>): RequestSpec {
  return { ...spec, label, rule: 'status', authed: true };
}

export function createUserMindClient(ctx: RequestContext): UserMindClient {
  return {
    usermindProfile: () =>
      requestJSON(ctx, authed('usermindProfile', { path: '/api/usermind/profile' }), UserMindProfileResponseSchema),
    usermindFieldPut: (req) =>
      requestVoid(ctx, authed('usermindFieldPut', { method: 'PUT', path: '/api/usermind/field', json: req })),
    usermindFieldDelete: (field) =>
      requestVoid(
        ctx,
        authed('usermindFieldDelete', { method: 'DELETE', path: '/api/usermind/field', query: { field } }),
      ),
    usermindFieldDisagree: (req) =>
      requestVoid(
        ctx,
        authed('usermindFieldDisagree', { method: 'POST', path: '/api/usermind/field/disagree', json: req }),
      ),
    usermindConfirm: (field) =>
      requestVoid(ctx, authed('usermindConfirm', { method: 'POST', path: '/api/usermind/confirm', json: { field } })),
    usermindPause: (on) =>
      requestVoid(ctx, authed('usermindPause', { method: 'POST', path: '/api/usermind/pause', json: { on } })),
    usermindClearAll: (confirmToken) =>
      requestVoid(
        ctx,
        authed('usermindClearAll', { method: 'DELETE', path: '/api/usermind/all', json: { confirmToken } }),
      ),
    usermindExport: () =>
      requestJSON(ctx, authed('usermindExport', { path: '/api/usermind/export' }), UserMindProfileResponseSchema),
    usermindSync: () => requestVoid(ctx, authed('usermindSync', { method: 'POST', path: '/api/usermind/sync' })),
  };
}
