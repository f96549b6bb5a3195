import type { ToolAttempt } from '../api';
import { Icon } from '../ui';
import { attemptRow } from './model/toolCard';

export function SelfHealTrail({ attempts }: { attempts: readonly ToolAttempt[] }) {
  return (
    <div className="self-heal">
      <p className="self-heal-title">
        <Icon name="regenerate" size={14} /> query self-heal
      </p>
      <ol className="self-heal-rows">
        {/* eslint-disable-next-line orvia-engine/drawn-rows -- one turn's repair attempts, bounded by the run's budget */}
        {attempts.map((attempt, index) => {
          const row = attemptRow(attempt);
          return (
            <li key={index} className="self-heal-row" data-icon={row.icon}>
              <span className="self-heal-label">
                <Icon name={row.icon} size={14} /> {row.label}
              </span>
              {row.content !== undefined && <pre className="tool-card-pre">{row.content}</pre>}
            </li>
          );
        })}
      </ol>
    </div>
  );
}
