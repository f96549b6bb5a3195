import { Icon, type IconName } from '../ui/Icon';

export type ModalActionVariant = 'primary' | 'secondary' | 'ghost' | 'danger';

export interface ModalAction {
  label: string;
  onClick: () => void;
  disabled?: boolean;
  loading?: boolean;
  variant?: ModalActionVariant;
  icon?: IconName;
}

export interface ModalActionsProps {
  /** In display order: secondary actions first, the primary last. */
  actions: readonly ModalAction[];
  /** Short lines under the buttons. */
  helpers?: readonly string[];
  alignRight?: boolean;
}

const VARIANTS: ReadonlySet<string> = new Set<ModalActionVariant>(['primary', 'secondary', 'ghost', 'danger']);

export function buttonClass(variant: string | undefined): string {
  return `btn btn-${variant !== undefined && VARIANTS.has(variant) ? variant : 'ghost'}`;
}

/** The standard dialog footer. */
export function ModalActions({ actions, helpers, alignRight = true }: ModalActionsProps) {
  return (
    <div className="modal-actions" data-align={alignRight ? 'right' : 'left'}>
      <div className="modal-actions-row">
        {actions.map((action, index) => (
          <button
            key={index}
            type="button"
            className={buttonClass(action.variant)}
            disabled={action.disabled || action.loading}
            aria-busy={action.loading || undefined}
            onClick={action.onClick}
          >
            {action.loading ? (
              <span className="spinner" aria-hidden="true" />
            ) : action.icon ? (
              <Icon name={action.icon} size={16} />
            ) : null}
            {action.label}
          </button>
        ))}
      </div>
      {helpers?.map((line) => (
        <p key={line} className="modal-actions-helper">
          {line}
        </p>
      ))}
    </div>
  );
}
