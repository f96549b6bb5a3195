// The form kit of the settings panels, in ui/ so that panels of every area (the SAP section
// too) use it without importing the settings view.
import { useEffect, useId, useState, type ChangeEvent, type ReactNode } from 'react';
import { isMaskedSecret, SAVED_SECRET_HINT } from './secrets';
import './fields.css';

export function PanelHeading({ title, line }: { title: string; line: string }) {
  return (
    <header className="settings-panel-head">
      <h2>{title}</h2>
      <p>{line}</p>
    </header>
  );
}

export function Group({ title, children }: { title: string; children: ReactNode }) {
  return (
    <fieldset className="settings-group">
      <legend>{title}</legend>
      {children}
    </fieldset>
  );
}

export function Switch({
  label,
  checked,
  onChange,
}: {
  label: string;
  checked: boolean;
  onChange: (on: boolean) => void;
}) {
  return (
    <label className="settings-switch">
      <input type="checkbox" role="switch" checked={checked} onChange={(e) => onChange(e.target.checked)} />
      <span>{label}</span>
    </label>
  );
}

interface TextFieldProps {
  label: ReactNode;
  value: string;
  onChange: (value: string) => void;
  placeholder?: string;
  className?: string;
}

export function TextField({ label, value, onChange, placeholder, className }: TextFieldProps) {
  return (
    <label className={className ? `settings-field ${className}` : 'settings-field'}>
      <span className="settings-label">{label}</span>
      <input
        className="field"
        value={value}
        placeholder={placeholder}
        spellCheck={false}
        onChange={(e) => onChange(e.target.value)}
      />
    </label>
  );
}

/**
 * The input props of a secret. While a masked value has the focus the field shows empty, so
 * whatever is typed or pasted replaces the stored secret whole and a mix of mask and new text
 * never arises; a field left untouched shows the mask again and sends it back unchanged.
 */
export function useSecretInput(value: string, onChange: (value: string) => void) {
  const [focused, setFocused] = useState(false);
  return {
    value: focused && isMaskedSecret(value) ? '' : value,
    onFocus: () => setFocused(true),
    onBlur: () => setFocused(false),
    onChange: (e: ChangeEvent<HTMLInputElement | HTMLTextAreaElement>) => onChange(e.target.value),
  };
}

/** A secret as the engine handed it: masked, it is kept until the user types a new one. Never autofilled, never shown in clear. */
export function SecretField({
  label,
  value,
  onChange,
  placeholder,
  hint = SAVED_SECRET_HINT,
}: TextFieldProps & { hint?: string }) {
  const input = useSecretInput(value, onChange);
  return (
    <label className="settings-field">
      <span className="settings-label">
        {label}
        {isMaskedSecret(value) ? <span className="settings-hint"> {hint}</span> : null}
      </span>
      <input
        className="field"
        type="password"
        autoComplete="new-password"
        spellCheck={false}
        placeholder={placeholder}
        {...input}
      />
    </label>
  );
}

interface NumberFieldProps {
  label: ReactNode;
  value: number | undefined;
  /** What is stored for the text typed. */
  parse: (text: string) => number | undefined;
  onChange: (value: number | undefined) => void;
  min?: number;
  max?: number;
  step?: number;
}

/** Keeps the typed text while the field has focus; the stored value follows the parse rule. */
export function NumberField({ label, value, parse, onChange, min, max, step }: NumberFieldProps) {
  const shown = value === undefined ? '' : String(value);
  const [text, setText] = useState(shown);
  const [editing, setEditing] = useState(false);
  useEffect(() => {
    if (!editing) setText(shown);
  }, [shown, editing]);
  return (
    <label className="settings-field">
      <span className="settings-label">{label}</span>
      <input
        className="field"
        type="number"
        inputMode="decimal"
        min={min}
        max={max}
        step={step}
        value={text}
        onFocus={() => setEditing(true)}
        onBlur={() => setEditing(false)}
        onChange={(e) => {
          setText(e.target.value);
          onChange(parse(e.target.value));
        }}
      />
    </label>
  );
}

/** The choices plus the current value when it is none of them, so a value the engine knows but this form does not stays shown as itself. */
export function withCurrentOption<T extends string>(
  options: readonly { value: T; label: string }[],
  current: T,
): readonly { value: T; label: string }[] {
  return options.some((o) => o.value === current) ? options : [...options, { value: current, label: current }];
}

export function SelectField<T extends string>({
  label,
  value,
  options,
  onChange,
}: {
  label: ReactNode;
  value: T;
  options: readonly { value: T; label: string }[];
  onChange: (value: T) => void;
}) {
  const id = useId();
  return (
    <div className="settings-field">
      <label className="settings-label" htmlFor={id}>
        {label}
      </label>
      <select id={id} className="field" value={value} onChange={(e) => onChange(e.target.value as T)}>
        {options.map((o) => (
          <option key={o.value} value={o.value}>
            {o.label}
          </option>
        ))}
      </select>
    </div>
  );
}

export function Banner({ ok, text }: { ok: boolean; text: string }) {
  return ok ? (
    <p className="settings-banner settings-banner-ok" role="status">
      {text}
    </p>
  ) : (
    <p className="settings-banner settings-banner-error" role="alert">
      {text}
    </p>
  );
}
