// Wire records of the optional hosted sign-in.

export interface FirebaseCapability {
  enabled: boolean;
  projectId?: string;
  authDomain?: string;
}

export interface CapabilitiesResponse {
  /** Whether hosted sign-in is available in this build, and its public settings. */
  firebase: FirebaseCapability;
  /** `cloud` true: feedback reaches the cloud; absent counts as false (saved locally). */
  feedback?: { cloud: boolean };
}

export interface Identity {
  uid: string;
  email: string;
  displayName: string;
  photoURL: string;
}

export interface ProfileSyncResponse {
  /** The signed-in user. */
  identity: Identity;
}
