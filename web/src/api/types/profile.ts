// Wire records of the optional hosted sign-in.

import * as v from '../core/schema';

export const FirebaseCapabilitySchema = v.object({
  enabled: v.boolean(),
  projectId: v.optional(v.string()),
  authDomain: v.optional(v.string()),
});

export const CapabilitiesResponseSchema = v.object({
  /** Whether hosted sign-in is available in this build, and its public settings. */
  firebase: FirebaseCapabilitySchema,
  /** `cloud` true: feedback reaches the cloud; absent counts as false (saved locally). */
  feedback: v.optional(v.object({ cloud: v.boolean() })),
});
export type CapabilitiesResponse = v.InferOutput<typeof CapabilitiesResponseSchema>;

export const IdentitySchema = v.object({
  uid: v.string(),
  email: v.string(),
  displayName: v.string(),
  photoURL: v.string(),
});
export type Identity = v.InferOutput<typeof IdentitySchema>;

export const ProfileSyncResponseSchema = v.object({
  /** The signed-in user. */
  identity: IdentitySchema,
});
export type ProfileSyncResponse = v.InferOutput<typeof ProfileSyncResponseSchema>;
