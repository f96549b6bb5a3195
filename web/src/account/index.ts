// Account: the login screen and the sign-in helpers; the Profile view with the learned user
// profile is in views.ts.
export { LoginScreen, type LoginScreenProps } from './LoginScreen';
export { fieldSlug } from './model/profileFields';
export { signInErrorMessage } from './model/signInErrors';
