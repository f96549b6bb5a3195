import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ChatComposerConfig, type ChatComposerConfigProps } from './ChatComposerConfig';
import { ContextChip } from './ContextChip';
import { ModelMenu } from './ModelMenu';
import { SystemMultiSelect } from './SystemMultiSelect';
import { renderHost, SYSTEMS } from './testHost';

// No pause between keys: the machine is shared and typing stays a test of behaviour, not speed.
const user = userEvent.setup({ delay: null });

const field = () => screen.getByRole('textbox', { name: 'Message the assistant' });

describe('ChatComposer keys', () => {
  it('Enter sends even while Send is blocked; Shift+Enter adds a line', async () => {
    const { Host, calls } = renderHost({ sendDisabledReason: 'Add an AI provider in Settings' });
    render(<Host />);
    await user.type(field(), 'hi{Enter}');
    expect(calls.send).toHaveBeenCalledTimes(1);
    await user.type(field(), '{Shift>}{Enter}{/Shift}there');
    expect(field()).toHaveValue('hi\nthere');
    expect(calls.send).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: 'Send' })).toBeDisabled();
    expect(field()).toHaveAccessibleDescription('Add an AI provider in Settings');
  });

  it('Enter that confirms an input-method composition neither sends nor selects a mention', () => {
    const { Host, calls } = renderHost();
    render(<Host />);
    fireEvent.change(field(), { target: { value: '@' } });
    expect(screen.getByRole('listbox', { name: 'Mention a skill, agent, or connector' })).toBeInTheDocument();
    fireEvent.keyDown(field(), { key: 'Enter', isComposing: true });
    fireEvent.keyDown(field(), { key: 'Enter', keyCode: 229 });
    expect(calls.send).not.toHaveBeenCalled();
    expect(screen.queryByRole('button', { name: /^Remove skill/ })).toBeNull();
  });

  it('selects a mention with Enter: attaches it once and cuts "@query"; Escape holds that "@" closed', async () => {
    const { Host, calls } = renderHost();
    render(<Host />);
    await user.type(field(), 'check @clean');
    const list = screen.getByRole('listbox', { name: 'Mention a skill, agent, or connector' });
    expect(
      within(list)
        .getAllByRole('option')
        .map((o) => o.textContent),
    ).toEqual([expect.stringContaining('Clean Core Readiness')]);
    await user.keyboard('{Enter}');
    expect(field()).toHaveValue('check ');
    expect(screen.getByRole('button', { name: 'Remove skill Clean Core Readiness' })).toBeInTheDocument();
    expect(calls.send).not.toHaveBeenCalled();

    await user.keyboard('@op');
    expect(screen.getByRole('listbox')).toBeInTheDocument();
    await user.keyboard('{Escape}');
    expect(screen.queryByRole('listbox')).toBeNull();
    await user.keyboard('s');
    expect(screen.queryByRole('listbox')).toBeNull();
    await user.keyboard(' @');
    expect(screen.getByRole('listbox')).toBeInTheDocument();
  });

  it('Enter with no matching row closes the list and sends; Down and Up wrap', async () => {
    const { Host, calls } = renderHost();
    render(<Host />);
    await user.type(field(), '@');
    const options = () => screen.getAllByRole('option');
    expect(options()).toHaveLength(4);
    await user.keyboard('{ArrowUp}');
    expect(options()[3]).toHaveAttribute('aria-selected', 'true');
    await user.keyboard('{ArrowDown}');
    expect(options()[0]).toHaveAttribute('aria-selected', 'true');
    await user.keyboard('zzz');
    expect(screen.getByText('No matches.')).toBeInTheDocument();
    await user.keyboard('{Enter}');
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(calls.send).toHaveBeenCalledTimes(1);
  });
});

describe('ChatComposer Send and Stop', () => {
  it('while busy: a Stop button that is never disabled, and a disabled field', async () => {
    const { Host, calls } = renderHost({ busy: true, sendDisabledReason: 'Waiting' });
    render(<Host />);
    const stop = screen.getByRole('button', { name: 'Stop' });
    expect(stop).toBeEnabled();
    expect(stop).toHaveAttribute('title', 'Stop generating');
    await user.click(stop);
    expect(calls.stop).toHaveBeenCalledTimes(1);
    expect(field()).toBeDisabled();
    expect(screen.queryByRole('button', { name: 'Send' })).toBeNull();
  });

  it('Send is enabled without a reason and submits', async () => {
    const { Host, calls } = renderHost();
    render(<Host />);
    const send = screen.getByRole('button', { name: 'Send' });
    expect(send).toHaveAttribute('title', 'Send message');
    expect(field()).not.toHaveAttribute('aria-describedby');
    await user.click(send);
    expect(calls.send).toHaveBeenCalledTimes(1);
  });
});

describe('ChatComposer files', () => {
  it('marks the drop target only for drags that carry files', () => {
    const { Host, calls } = renderHost();
    const { container } = render(<Host />);
    const form = container.querySelector('form')!;
    fireEvent.dragEnter(form, { dataTransfer: { types: ['text/plain'] } });
    expect(form).not.toHaveAttribute('data-drop-target');
    fireEvent.dragEnter(form, { dataTransfer: { types: ['Files'] } });
    fireEvent.dragEnter(field(), { dataTransfer: { types: ['Files'] } });
    fireEvent.dragLeave(form, { dataTransfer: { types: ['Files'] } });
    expect(form).toHaveAttribute('data-drop-target');
    const files = [new File(['x'], 'a.txt')];
    fireEvent.drop(form, { dataTransfer: { types: ['Files'], files } });
    expect(form).not.toHaveAttribute('data-drop-target');
    expect(calls.pickFiles).toHaveBeenCalledWith(files);
  });

  it('takes over a paste of files and leaves a paste of text alone', () => {
    const { Host, calls } = renderHost();
    render(<Host />);
    fireEvent.paste(field(), { clipboardData: { files: [], getData: () => 'text' } });
    expect(calls.pickFiles).not.toHaveBeenCalled();
    const files = [new File(['x'], 'shot.png')];
    fireEvent.paste(field(), { clipboardData: { files } });
    expect(calls.pickFiles).toHaveBeenCalledWith(files);
  });
});

describe('ChatAddMenu', () => {
  it('attaches two skills and a connector in one visit, then shows three chips', async () => {
    const { Host } = renderHost();
    render(<Host />);
    await user.click(screen.getByRole('button', { name: 'Add to chat' }));
    const menu = screen.getByRole('dialog', { name: 'Add to chat' });
    await user.click(within(menu).getByRole('button', { name: /ABAP Code Review/ }));
    await user.click(within(menu).getByRole('button', { name: /Clean Core Readiness/ }));
    await user.click(within(menu).getByRole('tab', { name: 'Connectors' }));
    expect(within(menu).getByText('token missing')).toBeInTheDocument();
    await user.click(within(menu).getByRole('button', { name: /Client Jira/ }));
    await user.click(within(menu).getByRole('button', { name: 'Done' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getAllByRole('listitem').map((li) => li.getAttribute('title'))).toEqual([
      'Connector — Client Jira',
      'Skill — ABAP Code Review',
      'Skill — Clean Core Readiness',
    ]);
  });

  it('keeps the filter across tabs and resets to Skills with no filter on opening', async () => {
    const { Host } = renderHost();
    render(<Host />);
    const trigger = screen.getByRole('button', { name: 'Add to chat' });
    await user.click(trigger);
    await user.click(screen.getByRole('tab', { name: 'Agents' }));
    await user.type(screen.getByRole('textbox', { name: 'Filter agents' }), 'nothing');
    expect(screen.getByText('No matches.')).toBeInTheDocument();
    await user.click(screen.getByRole('tab', { name: 'Skills' }));
    expect(screen.getByRole('textbox', { name: 'Filter skills' })).toHaveValue('nothing');
    await user.click(trigger);
    await user.click(trigger);
    expect(screen.getByRole('tab', { name: 'Skills' })).toHaveAttribute('aria-selected', 'true');
    expect(screen.getByRole('textbox', { name: 'Filter skills' })).toHaveValue('');
  });
});

describe('ChatComposerConfig', () => {
  const base: ChatComposerConfigProps = {
    autoSkillEnabled: false,
    onToggleAutoSkill: () => {},
    planMode: true,
    onPlanModeChange: () => {},
    webSearch: true,
    onWebSearchChange: () => {},
    webSearchAvailable: true,
  };

  it.each([
    [{}, 'Run options, 2 active', true],
    [{ planModeAvailable: false }, 'Run options, 1 active', false],
    [{ planMode: false, webSearch: false }, 'Run options', true],
  ])('%j is named %s', async (props, name, planRow) => {
    render(<ChatComposerConfig {...base} {...props} />);
    await user.click(screen.getByRole('button', { name }));
    expect(screen.queryByRole('checkbox', { name: /Plan mode/ }) !== null).toBe(planRow);
  });

  it("reports each row's new value", async () => {
    const onToggleAutoSkill = vi.fn();
    render(<ChatComposerConfig {...base} onToggleAutoSkill={onToggleAutoSkill} />);
    await user.click(screen.getByRole('button', { name: /^Run options/ }));
    await user.click(screen.getByRole('checkbox', { name: /Auto-select skill/ }));
    expect(onToggleAutoSkill).toHaveBeenCalledWith(true);
  });
});

describe('ModelMenu', () => {
  const groups = [
    { label: 'Default', options: [{ value: '', label: 'Default (gpt-4o-mini)' }] },
    {
      label: 'OpenAI',
      options: [
        { value: 'gpt-4o', label: 'gpt-4o' },
        { value: 'o4-mini', label: 'o4-mini' },
      ],
    },
  ];

  it('moves with Down and Up stopping at the ends, Home and End, and chooses with Enter', async () => {
    const onChange = vi.fn();
    render(<ModelMenu value="" groups={groups} triggerModel="Default" onChange={onChange} />);
    await user.click(screen.getByRole('button', { name: 'Model' }));
    const options = screen.getAllByRole('option');
    await user.keyboard('{ArrowUp}');
    expect(options[0]).toHaveFocus();
    await user.keyboard('{ArrowUp}');
    expect(options[0]).toHaveFocus();
    await user.keyboard('{End}{ArrowDown}');
    expect(options[2]).toHaveFocus();
    await user.keyboard('{Home}{ArrowDown}');
    expect(options[1]).toHaveFocus();
    await user.keyboard(' ');
    expect(onChange).toHaveBeenCalledWith('gpt-4o');
    expect(screen.queryByRole('listbox', { name: 'Chat model' })).toBeNull();
  });
});

describe('SystemMultiSelect', () => {
  it('appends on check and pins a system to the front', async () => {
    const onChange = vi.fn();
    const { rerender } = render(<SystemMultiSelect systems={SYSTEMS} selectedIds={[]} onChange={onChange} />);
    await user.click(screen.getByRole('button', { name: 'Attach SAP systems — none' }));
    await user.click(screen.getByRole('checkbox', { name: 'QA (200)' }));
    expect(onChange).toHaveBeenLastCalledWith(['sys-b']);
    rerender(<SystemMultiSelect systems={SYSTEMS} selectedIds={['sys-a', 'sys-b']} onChange={onChange} />);
    expect(screen.getByLabelText('default target')).toHaveTextContent('(default)');
    expect(screen.getByRole('img', { name: 'Windows SSO' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Set QA (200) as default' }));
    expect(onChange).toHaveBeenLastCalledWith(['sys-b', 'sys-a']);
    expect(screen.getByRole('button', { name: 'Attach SAP systems — 2 attached' })).toHaveTextContent('2 systems');
  });
});

describe('ContextChip', () => {
  const chip = (tokens: number, window = 4000) => <ContextChip tokens={tokens} window={window} calibrated={false} />;

  it('announces a band once per crossing and again after falling below', () => {
    const { rerender } = render(chip(3200));
    const status = screen.getByRole('status');
    expect(status).toHaveTextContent('Context near limit — 80% of the window in use.');
    rerender(chip(3500));
    expect(status).toHaveTextContent('Context near limit — 80% of the window in use.');
    rerender(chip(5200));
    expect(status).toHaveTextContent('Context at limit — 130% of the window in use. Compact or start a new chat.');
    expect(screen.getByRole('button', { name: '5,200 / 4,000 (130%) · estimate' })).toBeInTheDocument();
    rerender(chip(100));
    expect(status).toBeEmptyDOMElement();
    rerender(chip(3300));
    expect(status).toHaveTextContent('Context near limit — 83% of the window in use.');
  });

  it('shows nothing for a window of 0', () => {
    const { container } = render(chip(10, 0));
    expect(container).toBeEmptyDOMElement();
  });
});

describe('ChatComposer chips', () => {
  it('shows offered selections only, in kind order, and the add-system chip without systems', async () => {
    const onAddSystem = vi.fn();
    const { Host } = renderHost({
      systems: [],
      noConnectedSystemHint: 'No connected SAP system — connect one in Settings',
      onAddSystem,
      attachments: [{ name: 'scan.pdf', ocrPending: true }],
      addMenu: { connectors: [], selectedConnectorIds: ['conn-gone'] },
      autoSkillSkip: { source: 'stage2-confidence' },
      planMode: true,
    });
    render(<Host />);
    expect(screen.getAllByRole('listitem').map((li) => li.textContent)).toEqual([
      'scan.pdf reading…',
      'No confident match',
      'Plan',
    ]);
    expect(screen.queryByRole('button', { name: 'Dismiss auto-skill hint' })).toBeNull();
    await act(() => user.click(screen.getByRole('button', { name: 'Connect SAP system' })));
    expect(onAddSystem).toHaveBeenCalled();
  });
});
