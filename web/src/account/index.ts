// Account: the login screen, the Profile view and the learned user profile.
export { LoginScreen, type LoginScreenProps } from './LoginScreen';
export { ProfileView, type ProfileViewProps } from './ProfileView';
export { LearnedProfile, type LearnedProfileClient, type LearnedProfileProps } from './LearnedProfile';
export { fieldSlug } from './model/profileFields';
export { signInErrorMessage } from './model/signInErrors';
