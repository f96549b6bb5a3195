import { render, screen, within } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { stubResizeObserver } from '../../testing/resizeObserver';
import { def, node } from '../model/testDefs';
import { FlowCanvasEditor } from './FlowCanvasEditor';

beforeAll(stubResizeObserver);

describe('FlowCanvasEditor', () => {
  it('lists the definition-wide problems in the banner, a node with an empty id among them', () => {
    const broken = { ...def('t a', 't>a'), nodes: [...def('t a').nodes, node('', 'ai')] };
    render(<FlowCanvasEditor definition={broken} onChange={() => {}} />);
    const banner = screen.getByRole('alert', { name: 'Flow validation errors' });
    expect(
      within(banner)
        .getAllByRole('listitem')
        .map((item) => item.textContent?.trim()),
    ).toEqual([
      'node has an empty ID',
      'definition has no visualization terminal',
      'node is not reachable from the trigger',
    ]);
    expect(screen.getByRole('region', { name: 'Flow canvas surface' })).toBeInTheDocument();
    expect(
      screen.getByText('Hover a node and click + to add · right-click for actions · double-click to edit properties.'),
    ).toBeInTheDocument();
  });

  it('shows no banner for the starter chain', () => {
    render(<FlowCanvasEditor definition={def('t a v', 't>a a>v')} onChange={() => {}} />);
    expect(screen.queryByRole('alert', { name: 'Flow validation errors' })).toBeNull();
  });
});
