// Typefaces, the global stylesheet and the theme colour blocks; imported once by each entry
// before anything renders, so the first paint already uses them.
import '@fontsource/inter/400.css';
import '@fontsource/inter/500.css';
import '@fontsource/inter/600.css';
import '@fontsource/inter/700.css';
import '@fontsource/jetbrains-mono/400.css';
import '@fontsource/jetbrains-mono/600.css';
import './global.css';
import { installThemeStyles } from './themes';

installThemeStyles();
