import type { AutoSkillSkip } from '../../api';

/** Why automatic skill selection picked nothing, as the hint chip says it. */
export function autoSkillHint(skip: AutoSkillSkip): { label: string; tooltip: string } {
  if (skip.source.endsWith('-confidence')) {
    return {
      label: 'No confident match',
      tooltip:
        'Auto-select found no confident match. If this repeats with a local model, lower the threshold in Settings → Chat.',
    };
  }
  if (skip.source === 'skip-stage1' || skip.source === 'skip-stage2') {
    return {
      label: 'Classifier unavailable',
      tooltip: 'Auto-select classifier was unavailable; retried and fell back to the base persona.',
    };
  }
  return { label: 'No auto match', tooltip: 'Auto-select could not pick a skill or agent.' };
}
