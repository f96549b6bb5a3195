// The seam between the sign-in provider and the hosted sign-in service. The real adapter
// (firebaseSignIn.ts) is loaded only when the service starts; a build without the four sign-in
// settings swaps it for inertSignIn.ts, so it carries no sign-in library.
import { lazyArea } from '../ui';
import type { SignInService, SignInSettings, StartSignInService } from './signInTypes';

export type { SignInService, SignInSettings, SignInUser, StartSignInService } from './signInTypes';

/** The build's sign-in settings, or null unless all four are set. */
export function readSignInSettings(env: Record<string, string | undefined>): SignInSettings | null {
  const settings = {
    apiKey: env.VITE_ORVIA_SIGNIN_API_KEY ?? '',
    authDomain: env.VITE_ORVIA_SIGNIN_AUTH_DOMAIN ?? '',
    projectId: env.VITE_ORVIA_SIGNIN_PROJECT_ID ?? '',
    appId: env.VITE_ORVIA_SIGNIN_APP_ID ?? '',
  };
  return Object.values(settings).every((value) => value !== '') ? settings : null;
}

export const BUILD_SIGN_IN_SETTINGS = readSignInSettings(import.meta.env);

const adapter = lazyArea(() => import('./firebaseSignIn'));
let started: Promise<SignInService> | null = null;

/** Starts the service once per page and hands every later caller the same one; a failed start is tried again. */
export const startBuildSignInService: StartSignInService = (settings) => {
  started ??= adapter
    .load()
    .then((loaded) => loaded.startSignInService(settings))
    .catch((error: unknown) => {
      started = null;
      throw error;
    });
  return started;
};
