// A text area over a parsed value: it keeps the typed text (an Enter, a key before its "=") and
// hands the parsed value up on every edit. The text is seeded again only when the value arrives
// from outside (load, Discard, Save), told apart from its own edits by identity.
import { useRef, useState } from 'react';

interface RawTextAreaProps<T> {
  label: string;
  value: T | undefined;
  format: (value: T | undefined) => string;
  parse: (text: string) => T;
  onChange: (value: T) => void;
}

export function RawTextArea<T>({ label, value, format, parse, onChange }: RawTextAreaProps<T>) {
  const [text, setText] = useState(() => format(value));
  const own = useRef(value);
  if (own.current !== value) {
    own.current = value;
    const seeded = format(value);
    if (seeded !== text) setText(seeded);
  }
  return (
    <label className="settings-field">
      <span className="settings-label">{label}</span>
      <textarea
        className="field"
        rows={2}
        spellCheck={false}
        value={text}
        onChange={(e) => {
          const parsed = parse(e.target.value);
          own.current = parsed;
          setText(e.target.value);
          onChange(parsed);
        }}
      />
    </label>
  );
}
