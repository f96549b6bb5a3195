import type { SVGProps } from 'react';
import {
  Bot,
  Bug,
  Check,
  ChevronDown,
  ChevronRight,
  CircleCheck,
  Info,
  LayoutDashboard,
  Library,
  LoaderCircle,
  Lock,
  LockKeyhole,
  Menu,
  Network,
  PanelLeftClose,
  PanelLeftOpen,
  PencilRuler,
  Plug,
  RefreshCw,
  Settings,
  Shield,
  Siren,
  SquareTerminal,
  Trash,
  TriangleExclamationPoint,
  User,
  Workflow,
  X,
  Zap,
  type LucideIcon,
} from 'lucide-react';
import { LATER_ICON_NAMES, type LaterIconName } from './iconNames';
import { lazyArea, useLoadedWhen } from './lazyArea';

// The closed icon vocabulary: semantic names, each bound to one glyph. The glyphs the frame draws
// at start are here; the others come in a chunk of their own (`laterGlyphs`), asked for at start
// beside the chat view's code and by the first icon that needs one.
const FIRST_GLYPHS = {
  // primary navigation
  skills: Zap,
  agents: Bot,
  knowledge: Library,
  impact: Workflow,
  dashboard: LayoutDashboard,
  settings: Settings,
  developer: SquareTerminal,
  profile: User,
  // chrome
  menu: Menu,
  debug: Bug,
  close: X,
  'caret-down': ChevronDown,
  'caret-right': ChevronRight,
  'sidebar-collapse': PanelLeftClose,
  'sidebar-expand': PanelLeftOpen,
  // chat
  regenerate: RefreshCw,
  error: TriangleExclamationPoint,
  build: PencilRuler,
  // catalog
  siren: Siren,
  // safety and readiness
  'safety-readonly': Lock,
  'safety-guarded': Shield,
  'safety-lockdown': LockKeyhole,
  ready: CircleCheck,
  checking: LoaderCircle,
  // miscellaneous
  check: Check,
  mind: Network,
  flow: Workflow,
  plug: Plug,
  trash: Trash,
  info: Info,
  terminal: SquareTerminal,
} satisfies Record<string, LucideIcon>;

export const laterGlyphs = lazyArea(() => import('./laterGlyphs'));

export type IconName = keyof typeof FIRST_GLYPHS | LaterIconName;

export const ICON_NAMES = [...Object.keys(FIRST_GLYPHS), ...LATER_ICON_NAMES] as IconName[];

const LATER: ReadonlySet<string> = new Set(LATER_ICON_NAMES);

export function isIconName(name: string): name is IconName {
  return Object.hasOwn(FIRST_GLYPHS, name) || LATER.has(name);
}

function isLaterName(name: string): name is LaterIconName {
  return LATER.has(name);
}

export interface IconProps extends Omit<SVGProps<SVGSVGElement>, 'name' | 'ref'> {
  name: IconName;
  /** Width and height in pixels. */
  size?: number;
  /** Accessible label; without one the icon is decoration. */
  title?: string;
}

export function Icon({ name, size = 24, title, ...svg }: IconProps) {
  const laterTable = useLoadedWhen(laterGlyphs, isLaterName(name))?.LATER_GLYPHS;
  if (!isIconName(name)) return null;
  const Glyph = isLaterName(name) ? laterTable?.[name] : FIRST_GLYPHS[name];
  const a11y = title
    ? { role: 'img', 'aria-label': title }
    : { 'aria-hidden': true as const, focusable: 'false' as const };
  const label = title ? <title>{title}</title> : null;
  // While a later glyph's code comes, its place is held at its size.
  if (!Glyph)
    return (
      <svg {...svg} {...a11y} width={size} height={size} viewBox="0 0 24 24" fill="none">
        {label}
      </svg>
    );
  return (
    <Glyph {...svg} {...a11y} size={size} strokeWidth={1.5} color="currentColor" fill="none">
      {label}
    </Glyph>
  );
}
