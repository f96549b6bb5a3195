// "Chat": how the assistant picks a skill for a message sent without one.
import { autoSkillEnabled, autoSkillInviteEnabled, DEFAULT_AUTO_SKILL_THRESHOLD, type ChatConfig } from '../../api';
import { finiteOrNone } from '../model/numberInput';
import { useSettingsPanel } from '../panelContext';
import { Group, NumberField, PanelHeading, Switch } from '../../ui/views';

export function ChatPanel() {
  const { settings, draft } = useSettingsPanel();
  const threshold = settings.chat?.autoSkillThreshold ?? DEFAULT_AUTO_SKILL_THRESHOLD;
  const setChat = (change: (chat: ChatConfig) => ChatConfig) =>
    draft((doc) => ({ ...doc, chat: change({ ...doc.chat }) }));

  return (
    <>
      <PanelHeading title="Chat" line="How the assistant picks a skill when you send a message without choosing one." />
      <Group title="Chat">
        <p>
          When you send a message without picking a skill, the assistant auto-selects the best-matching skill or agent
          from the catalog. With “Invite before attaching” on (default), it proposes the match as an Accept/Dismiss card
          before it takes effect; off, it attaches silently with a dismissible “auto” chip. A two-stage classifier keeps
          the per-turn cost low; turn auto-select off on slow local models to skip the extra model calls.
        </p>
        <Switch
          label="Auto-select skills & agents"
          checked={autoSkillEnabled(settings)}
          onChange={(autoSkill) => setChat((chat) => ({ ...chat, autoSkill }))}
        />
        <Switch
          label="Invite before attaching (propose, then accept/dismiss)"
          checked={autoSkillInviteEnabled(settings)}
          onChange={(autoSkillInvite) => setChat((chat) => ({ ...chat, autoSkillInvite }))}
        />
        <NumberField
          label={`Auto-select confidence threshold (${Math.round(threshold * 100)}%)`}
          value={threshold}
          min={0}
          max={1}
          step={0.05}
          parse={finiteOrNone}
          onChange={(value) =>
            setChat(({ autoSkillThreshold: _old, ...chat }) =>
              value === undefined ? chat : { ...chat, autoSkillThreshold: value },
            )
          }
        />
        <p className="settings-hint">
          Lower this for poorly-calibrated local models that report low confidence on correct picks (watch the “no
          match” chip in chat).
        </p>
      </Group>
    </>
  );
}
