// Hosted sign-in: the capability probe and the session start.
import { requestJSON, type RequestContext } from '../core/request';
import {
  CapabilitiesResponseSchema,
  ProfileSyncResponseSchema,
  type CapabilitiesResponse,
  type ProfileSyncResponse,
} from '../types/profile';

export interface ProfileClient {
  /** Public: sent without authorisation. */
  profileCapabilities(): Promise<CapabilitiesResponse>;
  profileSync(idToken: string): Promise<ProfileSyncResponse>;
}

export function createProfileClient(ctx: RequestContext): ProfileClient {
  return {
    profileCapabilities: () =>
      requestJSON(
        ctx,
        { path: '/api/capabilities', label: 'capabilities', rule: 'status' },
        CapabilitiesResponseSchema,
      ),
    // The token travels in the body: the header provider may not be installed yet.
    profileSync: (idToken) =>
      requestJSON(
        ctx,
        {
          method: 'POST',
          path: '/api/profile/sync',
          json: { idToken },
          label: 'profileSync',
          rule: 'status',
        },
        ProfileSyncResponseSchema,
      ),
  };
}
