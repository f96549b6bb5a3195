// "Model": the discovered catalog plus "Custom…", or a plain text field while there is no
// catalog, so the field never becomes an empty selection.
import type { ProviderConfig } from '../../api';
import { CUSTOM_MODEL_VALUE } from '../model/providers';
import { SelectField, TextField } from '../../ui/views';

export function ProviderModelField({
  provider,
  onChange,
}: {
  provider: ProviderConfig;
  onChange: (model: string) => void;
}) {
  const catalog = provider.models ?? [];
  if (catalog.length === 0) {
    return <TextField label="Model" value={provider.model} placeholder="gpt-4o-mini" onChange={onChange} />;
  }
  const custom = !catalog.includes(provider.model);
  return (
    <>
      <SelectField
        label="Model"
        value={custom ? CUSTOM_MODEL_VALUE : provider.model}
        options={[...catalog.map((m) => ({ value: m, label: m })), { value: CUSTOM_MODEL_VALUE, label: 'Custom…' }]}
        onChange={(choice) => onChange(choice === CUSTOM_MODEL_VALUE ? '' : choice)}
      />
      {custom ? (
        <TextField
          label={<span className="sr-only">Custom model id</span>}
          value={provider.model}
          placeholder="model id"
          onChange={onChange}
        />
      ) : null}
    </>
  );
}
