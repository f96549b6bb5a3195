import type { SVGProps } from 'react';
import { __iconData as Bot } from 'lucide-react/icons/bot';
import { __iconData as Bug } from 'lucide-react/icons/bug';
import { __iconData as Check } from 'lucide-react/icons/check';
import { __iconData as ChevronDown } from 'lucide-react/icons/chevron-down';
import { __iconData as ChevronRight } from 'lucide-react/icons/chevron-right';
import { __iconData as CircleCheck } from 'lucide-react/icons/circle-check';
import { __iconData as Info } from 'lucide-react/icons/info';
import { __iconData as LayoutDashboard } from 'lucide-react/icons/layout-dashboard';
import { __iconData as Library } from 'lucide-react/icons/library';
import { __iconData as LoaderCircle } from 'lucide-react/icons/loader-circle';
import { __iconData as Lock } from 'lucide-react/icons/lock';
import { __iconData as LockKeyhole } from 'lucide-react/icons/lock-keyhole';
import { __iconData as Menu } from 'lucide-react/icons/menu';
import { __iconData as Network } from 'lucide-react/icons/network';
import { __iconData as PanelLeftClose } from 'lucide-react/icons/panel-left-close';
import { __iconData as PanelLeftOpen } from 'lucide-react/icons/panel-left-open';
import { __iconData as PencilRuler } from 'lucide-react/icons/pencil-ruler';
import { __iconData as Plug } from 'lucide-react/icons/plug';
import { __iconData as RefreshCw } from 'lucide-react/icons/refresh-cw';
import { __iconData as Settings } from 'lucide-react/icons/settings';
import { __iconData as Shield } from 'lucide-react/icons/shield';
import { __iconData as Siren } from 'lucide-react/icons/siren';
import { __iconData as SquareTerminal } from 'lucide-react/icons/square-terminal';
import { __iconData as Trash } from 'lucide-react/icons/trash';
import { __iconData as TriangleExclamationPoint } from 'lucide-react/icons/triangle-exclamation-point';
import { __iconData as User } from 'lucide-react/icons/user';
import { __iconData as Workflow } from 'lucide-react/icons/workflow';
import { __iconData as X } from 'lucide-react/icons/x';
import { __iconData as Zap } from 'lucide-react/icons/zap';
import { drawGlyph, type Glyph } from './drawGlyph';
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
} satisfies Record<string, Glyph>;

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

/** What an icon draws besides its glyph: its accessible name, or none for decoration. */
function glyphProps({ size = 24, title, ...svg }: Omit<IconProps, 'name'>) {
  const a11y = title
    ? { role: 'img', 'aria-label': title }
    : { 'aria-hidden': true as const, focusable: 'false' as const };
  return { ...svg, ...a11y, size, label: title ? <title>{title}</title> : null };
}

// An icon is drawn by the row that holds it, without a hook or a component below it, so that a long
// list's rows cost what their elements cost; only a later glyph whose code has not come yet waits,
// in `AwaitedIcon`, which holds its place at its size until then.
export function Icon({ name, ...props }: IconProps) {
  if (isLaterName(name)) {
    const later = laterGlyphs.loaded();
    if (!later) return <AwaitedIcon name={name} {...props} />;
    return drawGlyph(later.LATER_GLYPHS[name], glyphProps(props));
  }
  if (!isIconName(name)) return null;
  return drawGlyph(FIRST_GLYPHS[name], glyphProps(props));
}

function AwaitedIcon({ name, ...props }: IconProps & { name: LaterIconName }) {
  const laterTable = useLoadedWhen(laterGlyphs, true)?.LATER_GLYPHS;
  return drawGlyph(laterTable?.[name], glyphProps(props));
}
