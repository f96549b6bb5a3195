import { Icon } from '../../ui';

/** Validation messages as an alert list, each behind the error icon. */
export function FlowErrorList({ messages, label }: { messages: readonly string[]; label?: string }) {
  return (
    <div role="alert" aria-label={label} className="flow-alert">
      <ul>
        {messages.map((message, index) => (
          <li key={index}>
            <Icon name="error" size={14} /> {message}
          </li>
        ))}
      </ul>
    </div>
  );
}
