// The account area's view, loaded on first use: the Profile view with the learned user profile.
export { ProfileView, type ProfileViewProps } from './ProfileView';
export { LearnedProfile, type LearnedProfileClient, type LearnedProfileProps } from './LearnedProfile';
