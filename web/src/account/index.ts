// Account: the login screen; the Profile view with the learned user profile is in views.ts.
export { LoginScreen, type LoginScreenProps } from './LoginScreen';
export { fieldSlug } from './model/profileFields';
