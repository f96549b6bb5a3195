import { Icon, type IconName } from './Icon';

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
