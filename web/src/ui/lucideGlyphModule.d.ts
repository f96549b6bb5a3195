// Each of the icon set's glyph modules (`lucide-react/icons/<name>`) exports the glyph's shapes
// beside its component; the package's own types name only the component. `Icon` draws from the
// shapes, so only these are bundled (the components are left out: see vite.config.ts).
import type { LucideIconData } from 'lucide-react';

export declare const __iconData: LucideIconData;
