// Stands in for the sign-in adapter in a build without sign-in settings; never started there.
import type { SignInService } from './signInTypes';

export async function startSignInService(): Promise<SignInService> {
  throw new Error('Hosted sign-in is not part of this build.');
}
