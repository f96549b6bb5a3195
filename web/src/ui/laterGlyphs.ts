import { __iconData as ArrowLeft } from 'lucide-react/icons/arrow-left';
import { __iconData as ArrowUp } from 'lucide-react/icons/arrow-up';
import { __iconData as ArrowUpRight } from 'lucide-react/icons/arrow-up-right';
import { __iconData as Building } from 'lucide-react/icons/building';
import { __iconData as Circle } from 'lucide-react/icons/circle';
import { __iconData as CircleDot } from 'lucide-react/icons/circle-dot';
import { __iconData as Cloud } from 'lucide-react/icons/cloud';
import { __iconData as Copy } from 'lucide-react/icons/copy';
import { __iconData as Cpu } from 'lucide-react/icons/cpu';
import { __iconData as FingerprintPattern } from 'lucide-react/icons/fingerprint-pattern';
import { __iconData as Flame } from 'lucide-react/icons/flame';
import { __iconData as Focus } from 'lucide-react/icons/focus';
import { __iconData as IdCard } from 'lucide-react/icons/id-card';
import { __iconData as KeyRound } from 'lucide-react/icons/key-round';
import { __iconData as ListChecks } from 'lucide-react/icons/list-checks';
import { __iconData as Palette } from 'lucide-react/icons/palette';
import { __iconData as Paperclip } from 'lucide-react/icons/paperclip';
import { __iconData as Pause } from 'lucide-react/icons/pause';
import { __iconData as Pencil } from 'lucide-react/icons/pencil';
import { __iconData as Plus } from 'lucide-react/icons/plus';
import { __iconData as ScanSearch } from 'lucide-react/icons/scan-search';
import { __iconData as Search } from 'lucide-react/icons/search';
import { __iconData as ShieldExclamationPoint } from 'lucide-react/icons/shield-exclamation-point';
import { __iconData as ShieldX } from 'lucide-react/icons/shield-x';
import { __iconData as Sparkles } from 'lucide-react/icons/sparkles';
import { __iconData as Square } from 'lucide-react/icons/square';
import { __iconData as Star } from 'lucide-react/icons/star';
import { __iconData as Wrench } from 'lucide-react/icons/wrench';
import type { Glyph } from './drawGlyph';
import type { LaterIconName } from './iconNames';

// The glyphs only views loaded later draw (see `Icon`).
export const LATER_GLYPHS = {
  // primary navigation
  inspect: ScanSearch,
  fraud: ShieldExclamationPoint,
  // chrome
  'system-on': CircleDot,
  'system-off': Circle,
  'arrow-left': ArrowLeft,
  model: Cpu,
  // chat
  attach: Paperclip,
  send: ArrowUp,
  'arrow-up-right': ArrowUpRight,
  copy: Copy,
  paused: Pause,
  stopped: Square,
  tool: Wrench,
  'tool-denied': ShieldX,
  hero: Sparkles,
  plan: ListChecks,
  edit: Pencil,
  // catalog
  cloud: Cloud,
  search: Search,
  fire: Flame,
  building: Building,
  tools: Wrench,
  // miscellaneous
  plus: Plus,
  focus: Focus,
  palette: Palette,
  pin: Star,
  // sign-in method
  'auth-password': KeyRound,
  'auth-sso': FingerprintPattern,
  'auth-cert': IdCard,
} satisfies Record<LaterIconName, Glyph>;
