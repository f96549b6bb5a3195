// Typefaces, the global stylesheet and the theme colour blocks; imported once by each entry
// before anything renders, so the first paint already uses them.
// Inter as one variable face per subset: every weight the styles name (400 to 700) from a file
// smaller than two of its static weights.
import '@fontsource-variable/inter/wght.css';
import '@fontsource/jetbrains-mono/400.css';
import '@fontsource/jetbrains-mono/600.css';
import './global.css';
import { installThemeStyles } from './themes';

installThemeStyles();
