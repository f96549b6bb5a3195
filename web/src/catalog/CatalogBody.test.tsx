import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { CatalogCard } from './CatalogBody';
import { DetailInspector } from './DetailInspector';
import type { Skill } from '../api';

const skill = (icon: string): Skill => ({
  id: 'abap-code-review',
  domain: 'Development',
  title: 'ABAP Code Review',
  icon,
  description: 'Reviews ABAP code.',
  persona: 'read-write',
  systemPrompt: '',
  starters: [],
});

// The engine's emoji are drawn as icons, never as text a window without an emoji font shows as a box.
describe.each(['\u2601\uFE0F', '\u{1F50D}', '\u{1F525}', '\u{1F3D7}\uFE0F', '\u{1F6E0}\uFE0F', '\u{1F6A8}'])(
  'the emoji %s',
  (emoji) => {
    it('is an icon on a catalog card', () => {
      const { container } = render(
        <CatalogCard title="ABAP Code Review" emoji={emoji} active={false} onOpen={() => {}}>
          text
        </CatalogCard>,
      );
      expect(container.querySelector('.catalog-card-head svg')).not.toBeNull();
      expect(container.textContent).not.toContain(emoji);
    });

    it('is an icon in the inspector', () => {
      render(
        <DetailInspector item={skill(emoji)} kind="skill" active={false} onAction={() => {}} onClose={() => {}} />,
      );
      const head = document.querySelector('.detail-head');
      expect(head?.querySelector('svg.detail-icon')).not.toBeNull();
      expect(head?.textContent).not.toContain(emoji);
    });
  },
);
