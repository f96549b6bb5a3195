import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { OverlayProvider } from '../../overlays';
import type { EngineRead } from '../../ui/views';
import { newFlowDraft } from '../model/draft';
import type { Definition } from '../model/flow';
import { FlowContextMenu } from './FlowContextMenu';
import { FlowNodeDetails } from './FlowNodeDetails';
import { FlowNodePicker } from './FlowNodePicker';
import { MultiSelect } from './MultiSelect';

describe('FlowNodePicker', () => {
  const setup = () => {
    const onPick = vi.fn();
    const onCancel = vi.fn();
    render(<FlowNodePicker open kinds={['ai', 'landscape', 'visualization']} onPick={onPick} onCancel={onCancel} />);
    return { onPick, onCancel, search: screen.getByRole('searchbox', { name: 'Search nodes' }) };
  };

  it('opens titled, focused on the search box, and picks the first option on Enter', async () => {
    const { onPick, search } = setup();
    expect(screen.getByRole('dialog', { name: 'Add node' })).toBeInTheDocument();
    expect(search).toHaveFocus();
    await userEvent.keyboard('{Enter}');
    expect(onPick).toHaveBeenCalledWith('ai');
  });

  it.each([
    ['{ArrowDown}', 'AI', 'ai'],
    ['{ArrowUp}', 'Visualization', 'visualization'],
    ['{ArrowDown}{ArrowDown}{ArrowDown}{ArrowDown}', 'AI', 'ai'],
    ['{ArrowUp}{ArrowUp}', 'Landscape', 'landscape'],
  ])('%s wraps and focuses %s', async (keys, focused, picked) => {
    const { onPick, search } = setup();
    search.focus();
    await userEvent.keyboard(keys);
    expect(screen.getByRole('button', { name: focused })).toHaveFocus();
    await userEvent.keyboard(' ');
    expect(onPick).toHaveBeenCalledWith(picked);
  });

  it('filters by label, shows "No matches" and cancels on Escape', async () => {
    const { onCancel, search } = setup();
    await userEvent.type(search, 'LAND');
    expect(
      within(screen.getByRole('list', { name: 'Node types' }))
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual(['Landscape']);
    await userEvent.type(search, 'x');
    expect(screen.getByText('No matches')).toBeInTheDocument();
    await userEvent.keyboard('{Escape}');
    expect(onCancel).toHaveBeenCalledOnce();
  });
});

describe('FlowContextMenu', () => {
  it.each([
    [false, ['Edit', 'Duplicate', 'Disable', 'Delete']],
    [true, ['Edit', 'Duplicate', 'Enable', 'Delete']],
  ])('node menu (marked %s) focuses the first item and wraps with the arrows', async (marked, labels) => {
    const onAction = vi.fn();
    const onClose = vi.fn();
    render(
      <FlowContextMenu
        open
        variant="node"
        x={10}
        y={20}
        disabledActive={marked}
        onClose={onClose}
        onAction={onAction}
      />,
    );
    const menu = screen.getByRole('menu', { name: 'Node actions' });
    expect(
      within(menu)
        .getAllByRole('menuitem')
        .map((item) => item.textContent),
    ).toEqual(labels);
    expect(screen.getByRole('menuitem', { name: 'Edit' })).toHaveFocus();
    await userEvent.keyboard('{ArrowUp}');
    expect(screen.getByRole('menuitem', { name: 'Delete' })).toHaveFocus();
    await userEvent.keyboard('{ArrowDown}{ArrowDown}{Enter}');
    expect(onAction).toHaveBeenCalledWith('duplicate');
    await userEvent.keyboard('{Escape}');
    expect(onClose).toHaveBeenCalledOnce();
  });

  it('closes on a press outside but not inside', async () => {
    const onClose = vi.fn();
    render(
      <>
        <button type="button">outside</button>
        <FlowContextMenu open variant="canvas" x={0} y={0} onClose={onClose} onAction={() => {}} />
      </>,
    );
    await userEvent.click(screen.getByRole('menuitem', { name: 'Add node here' }));
    expect(onClose).not.toHaveBeenCalled();
    await userEvent.pointer({ keys: '[MouseRight]', target: screen.getByRole('button', { name: 'outside' }) });
    expect(onClose).toHaveBeenCalledOnce();
  });
});

describe('MultiSelect', () => {
  const options = Array.from({ length: 25 }, (_, i) => ({ id: `s${i + 1}`, label: `Skill ${i + 1}` }));

  function Harness({ initial = [] as string[] }) {
    const [selected, setSelected] = useState(initial);
    return <MultiSelect label="Skills" options={options} selected={selected} onChange={setSelected} />;
  }

  it('pages through 25 options ten at a time', async () => {
    render(<Harness />);
    const prev = screen.getByRole('button', { name: 'Previous Skills page' });
    const next = screen.getByRole('button', { name: 'Next Skills page' });
    expect(screen.getByText('1–10 of 25')).toBeInTheDocument();
    expect(prev).toBeDisabled();
    await userEvent.click(next);
    expect(screen.getByText('11–20 of 25')).toBeInTheDocument();
    await userEvent.click(next);
    expect(screen.getByText('21–25 of 25')).toBeInTheDocument();
    expect(screen.getAllByRole('checkbox')).toHaveLength(5);
    expect(next).toBeDisabled();
  });

  it('searches from the first page, clamps, and counts chosen ids the catalog lacks', async () => {
    render(<Harness initial={['gone', 's2']} />);
    await userEvent.click(screen.getByRole('button', { name: 'Next Skills page' }));
    await userEvent.type(screen.getByRole('searchbox', { name: 'Search Skills' }), 'skill 2');
    expect(screen.getByText('1–7 of 7')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('checkbox', { name: 'Skill 21' }));
    expect(screen.getByText('3 selected')).toBeInTheDocument();
    await userEvent.click(screen.getByRole('button', { name: 'Remove Skill 2' }));
    expect(screen.getByText('2 selected')).toBeInTheDocument();
    await userEvent.type(screen.getByRole('searchbox', { name: 'Search Skills' }), 'zzz');
    expect(screen.getByText('0')).toBeInTheDocument();
    expect(screen.getByText('No matches')).toBeInTheDocument();
  });
});

const answered = <T,>(data: T): EngineRead<T> => ({
  data,
  loading: false,
  failed: false,
  error: undefined,
  reload: () => Promise.resolve(),
  mark: () => 0,
  answer: () => true,
});

describe('FlowNodeDetails', () => {
  function Harness({ onChange }: { onChange: (d: Definition) => void }) {
    const [def, setDef] = useState(newFlowDraft('flow-1'));
    return (
      <OverlayProvider>
        <FlowNodeDetails
          def={def}
          nodeID="a"
          onClose={() => {}}
          onChange={(next) => {
            onChange(next);
            setDef(next);
          }}
          catalog={{ models: answered([{ id: 'm1', label: 'm1' }]) }}
        />
      </OverlayProvider>
    );
  }

  it('keeps the focus in the field while each keystroke commits one key', async () => {
    const onChange = vi.fn();
    render(<Harness onChange={onChange} />);
    expect(screen.getByRole('dialog', { name: 'AI a details' })).toBeInTheDocument();
    const prompt = screen.getByRole('textbox', { name: 'Prompt objective' });
    await userEvent.click(prompt);
    await userEvent.keyboard('Hello');
    expect(prompt).toHaveFocus();
    expect(prompt).toHaveValue('Hello');
    expect(onChange).toHaveBeenCalledTimes(5);
    expect(screen.getByRole('combobox', { name: 'Model' })).toHaveDisplayValue('(workspace default)');
    expect(screen.queryByRole('group', { name: 'Skills' })).toBeNull();
  });
});
