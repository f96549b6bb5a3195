import type { ReactNode } from 'react';
import type { AutoSkillSkip, ConnectorSummary, SAPSystem } from '../api';
import { CatalogIcon, Icon, type IconName } from '../ui';
import { autoSkillHint } from './model/autoSkillHint';
import { systemLabel } from './model/systems';

export interface ComposerAttachment {
  /** The engine's upload id. */
  id?: string;
  name: string;
  /** Text extraction still running. */
  ocrPending?: boolean;
  text?: string;
}

export interface AttachedSkill {
  id: string;
  title: string;
  icon?: string;
}

export interface AttachedAgent extends AttachedSkill {
  persona?: string;
}

export interface ComposerChipsProps {
  attachments: readonly ComposerAttachment[];
  onRemoveAttachment: (index: number) => void;
  systems: readonly SAPSystem[];
  selectedSystemIds: readonly string[];
  onSystemIdsChange: (ids: string[]) => void;
  connectors: readonly ConnectorSummary[];
  selectedConnectorIds: readonly string[];
  onConnectorIdsChange: (ids: string[]) => void;
  attachedAgents: readonly AttachedAgent[];
  onToggleAgent?: (id: string) => void;
  attachedSkills: readonly AttachedSkill[];
  onToggleSkill?: (id: string) => void;
  autoSkillSkip?: AutoSkillSkip | null;
  onDismissAutoSkillSkip?: () => void;
  planOn: boolean;
  onPlanOff: () => void;
}

interface ChipProps {
  icon: ReactNode;
  text: ReactNode;
  title: string;
  removeLabel?: string;
  onRemove?: () => void;
  kind: string;
}

function Chip({ icon, text, title, removeLabel, onRemove, kind }: ChipProps) {
  return (
    <li className="composer-chip" data-kind={kind} title={title}>
      {icon}
      <span className="composer-chip-text">{text}</span>
      {onRemove && removeLabel ? (
        <button type="button" className="composer-chip-remove" aria-label={removeLabel} onClick={onRemove}>
          <Icon name="close" size={12} />
        </button>
      ) : null}
    </li>
  );
}

const glyph = (name: IconName) => <Icon name={name} size={14} />;
const without = (ids: readonly string[], id: string) => ids.filter((x) => x !== id);

/** The chips of everything attached to the next message; none when nothing is. */
export function ComposerChips(p: ComposerChipsProps) {
  const chips: ReactNode[] = [];

  p.attachments.forEach((file, index) => {
    chips.push(
      <Chip
        key={`file-${index}`}
        kind="file"
        icon={glyph('attach')}
        text={file.ocrPending ? `${file.name} reading…` : file.name}
        title={file.name}
        removeLabel="remove attachment"
        onRemove={() => p.onRemoveAttachment(index)}
      />,
    );
  });

  for (const id of p.selectedSystemIds) {
    const system = p.systems.find((s) => s.id === id);
    if (!system) continue;
    const label = systemLabel(system);
    chips.push(
      <Chip
        key={`system-${id}`}
        kind="system"
        icon={glyph('system-on')}
        text={label}
        title={label}
        removeLabel={`Remove ${label}`}
        onRemove={() => p.onSystemIdsChange(without(p.selectedSystemIds, id))}
      />,
    );
  }

  for (const connector of p.connectors) {
    if (!p.selectedConnectorIds.includes(connector.id)) continue;
    const name = connector.name || connector.id;
    chips.push(
      <Chip
        key={`connector-${connector.id}`}
        kind="connector"
        icon={glyph('plug')}
        text={name}
        title={`Connector — ${name}`}
        removeLabel={`Remove ${name}`}
        onRemove={() => p.onConnectorIdsChange(without(p.selectedConnectorIds, connector.id))}
      />,
    );
  }

  for (const agent of p.attachedAgents) {
    chips.push(
      <Chip
        key={`agent-${agent.id}`}
        kind="agent"
        icon={<CatalogIcon emoji={agent.icon ?? ''} size={14} />}
        text={
          <>
            {agent.title}
            {agent.persona ? <span className="composer-chip-persona">{agent.persona}</span> : null}
          </>
        }
        title={`Agent — ${agent.title}`}
        removeLabel={`Remove agent ${agent.title}`}
        onRemove={p.onToggleAgent && (() => p.onToggleAgent?.(agent.id))}
      />,
    );
  }

  for (const skill of p.attachedSkills) {
    chips.push(
      <Chip
        key={`skill-${skill.id}`}
        kind="skill"
        icon={<CatalogIcon emoji={skill.icon ?? ''} size={14} />}
        text={skill.title}
        title={`Skill — ${skill.title}`}
        removeLabel={`Remove skill ${skill.title}`}
        onRemove={p.onToggleSkill && (() => p.onToggleSkill?.(skill.id))}
      />,
    );
  }

  if (p.autoSkillSkip) {
    const hint = autoSkillHint(p.autoSkillSkip);
    chips.push(
      <Chip
        key="auto-skill"
        kind="hint"
        icon={glyph('info')}
        text={hint.label}
        title={hint.tooltip}
        removeLabel="Dismiss auto-skill hint"
        onRemove={p.onDismissAutoSkillSkip}
      />,
    );
  }

  if (p.planOn) {
    chips.push(
      <li key="plan" className="composer-chip" data-kind="plan">
        <button
          type="button"
          className="composer-plan"
          aria-label="Plan mode is on — click to exit"
          title="Plan mode is on: the next send researches read-only and proposes a plan. Click to turn off."
          onClick={p.onPlanOff}
        >
          {glyph('plan')}
          Plan
        </button>
      </li>,
    );
  }

  if (chips.length === 0) return null;
  return <ul className="composer-chips">{chips}</ul>;
}
