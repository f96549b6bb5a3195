// Account: the login screen; the Profile view with the learned user profile is in views.ts.
export { LoginScreen } from './LoginScreen';
