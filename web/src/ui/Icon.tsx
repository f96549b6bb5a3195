import type { SVGProps } from 'react';
import {
  ArrowLeft,
  ArrowUp,
  ArrowUpRight,
  Bot,
  Bug,
  Building,
  Check,
  ChevronDown,
  ChevronRight,
  Circle,
  CircleCheck,
  CircleDot,
  Cloud,
  Copy,
  Cpu,
  Flame,
  FingerprintPattern,
  Focus,
  IdCard,
  Info,
  KeyRound,
  LayoutDashboard,
  Library,
  ListChecks,
  LoaderCircle,
  Lock,
  LockKeyhole,
  Menu,
  Network,
  Palette,
  PanelLeftClose,
  PanelLeftOpen,
  Paperclip,
  Pause,
  Pencil,
  PencilRuler,
  Plug,
  Plus,
  RefreshCw,
  ScanSearch,
  Search,
  Settings,
  Shield,
  ShieldExclamationPoint,
  ShieldX,
  Siren,
  Sparkles,
  Square,
  SquareTerminal,
  Star,
  Trash,
  TriangleExclamationPoint,
  User,
  Workflow,
  Wrench,
  X,
  Zap,
  type LucideIcon,
} from 'lucide-react';

// The closed icon vocabulary: semantic names, each bound to one glyph.
const GLYPHS = {
  // primary navigation
  skills: Zap,
  agents: Bot,
  inspect: ScanSearch,
  knowledge: Library,
  impact: Workflow,
  dashboard: LayoutDashboard,
  fraud: ShieldExclamationPoint,
  settings: Settings,
  developer: SquareTerminal,
  profile: User,
  // chrome
  menu: Menu,
  'system-on': CircleDot,
  'system-off': Circle,
  debug: Bug,
  close: X,
  'caret-down': ChevronDown,
  'caret-right': ChevronRight,
  'arrow-left': ArrowLeft,
  model: Cpu,
  'sidebar-collapse': PanelLeftClose,
  'sidebar-expand': PanelLeftOpen,
  // chat
  attach: Paperclip,
  send: ArrowUp,
  'arrow-up-right': ArrowUpRight,
  copy: Copy,
  regenerate: RefreshCw,
  paused: Pause,
  stopped: Square,
  error: TriangleExclamationPoint,
  tool: Wrench,
  'tool-denied': ShieldX,
  hero: Sparkles,
  build: PencilRuler,
  plan: ListChecks,
  edit: Pencil,
  // catalog
  cloud: Cloud,
  search: Search,
  fire: Flame,
  building: Building,
  tools: Wrench,
  siren: Siren,
  // safety and readiness
  'safety-readonly': Lock,
  'safety-guarded': Shield,
  'safety-lockdown': LockKeyhole,
  ready: CircleCheck,
  checking: LoaderCircle,
  // miscellaneous
  check: Check,
  plus: Plus,
  mind: Network,
  flow: Workflow,
  focus: Focus,
  palette: Palette,
  plug: Plug,
  trash: Trash,
  pin: Star,
  info: Info,
  terminal: SquareTerminal,
  // sign-in method
  'auth-password': KeyRound,
  'auth-sso': FingerprintPattern,
  'auth-cert': IdCard,
} satisfies Record<string, LucideIcon>;

export type IconName = keyof typeof GLYPHS;

export const ICON_NAMES = Object.keys(GLYPHS) as IconName[];

export function isIconName(name: string): name is IconName {
  return Object.hasOwn(GLYPHS, name);
}

export interface IconProps extends Omit<SVGProps<SVGSVGElement>, 'name' | 'ref'> {
  name: IconName;
  /** Width and height in pixels. */
  size?: number;
  /** Accessible label; without one the icon is decoration. */
  title?: string;
}

export function Icon({ name, size = 24, title, ...svg }: IconProps) {
  if (!isIconName(name)) return null;
  const Glyph = GLYPHS[name];
  const a11y = title
    ? { role: 'img', 'aria-label': title }
    : { 'aria-hidden': true as const, focusable: 'false' as const };
  return (
    <Glyph {...svg} {...a11y} size={size} strokeWidth={1.5} color="currentColor" fill="none">
      {title ? <title>{title}</title> : null}
    </Glyph>
  );
}

// Skill and agent icons arrive from the engine as emoji.
const CATALOG_EMOJI: Readonly<Record<string, IconName>> = {
  '\u2601\uFE0F': 'cloud',
  '\u{1F50D}': 'search',
  '\u{1F525}': 'fire',
  '\u{1F3D7}\uFE0F': 'building',
  '\u{1F6E0}\uFE0F': 'tools',
  '\u{1F6A8}': 'siren',
};

export function catalogIcon(emoji: string): IconName | undefined {
  return Object.hasOwn(CATALOG_EMOJI, emoji) ? CATALOG_EMOJI[emoji] : undefined;
}

export interface CatalogIconProps {
  emoji: string;
  size?: number;
  className?: string;
}

/** The mapped icon for a known catalog emoji, else the emoji itself. */
export function CatalogIcon({ emoji, size = 16, className }: CatalogIconProps) {
  const name = catalogIcon(emoji);
  if (name) return <Icon name={name} size={size} className={className} />;
  return (
    <span className={className} aria-hidden="true">
      {emoji}
    </span>
  );
}
