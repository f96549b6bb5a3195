// The hosted sign-in service behind the seam. Loaded only in builds with the sign-in settings.
import { initializeApp } from 'firebase/app';
import {
  GoogleAuthProvider,
  createUserWithEmailAndPassword,
  getAuth,
  onAuthStateChanged,
  sendPasswordResetEmail,
  signInAnonymously,
  signInWithEmailAndPassword,
  signInWithPopup,
  signOut,
} from 'firebase/auth';
import type { SignInService, SignInSettings } from './signInTypes';

export async function startSignInService(settings: SignInSettings): Promise<SignInService> {
  const auth = getAuth(initializeApp(settings));
  return {
    onUserChanged: (listener) => onAuthStateChanged(auth, (user) => listener(user)),
    signInWithGoogle: async () => {
      await signInWithPopup(auth, new GoogleAuthProvider());
    },
    signInWithEmail: async (email, password) => {
      await signInWithEmailAndPassword(auth, email, password);
    },
    signUpWithEmail: async (email, password) => {
      await createUserWithEmailAndPassword(auth, email, password);
    },
    signInAnonymously: async () => {
      await signInAnonymously(auth);
    },
    sendPasswordReset: (email) => sendPasswordResetEmail(auth, email),
    signOut: () => signOut(auth),
  };
}
