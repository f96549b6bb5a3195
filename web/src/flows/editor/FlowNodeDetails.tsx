import { useId, type ReactNode } from 'react';
import { Drawer } from '../../overlays';
import { ReadState, type EngineRead } from '../../ui/views';
import type { CatalogOption, FlowNodeCatalog } from '../model/catalog';
import { updateConfig } from '../model/edit';
import { validate, type Definition, type Node, type NodeConfig, type NodeID } from '../model/flow';
import { kindLabel } from '../model/kinds';
import { FlowErrorList } from './FlowErrorList';
import { MultiSelect } from './MultiSelect';

export interface FlowNodeDetailsProps {
  def: Definition;
  nodeID: NodeID | null;
  onClose: () => void;
  onChange: (def: Definition) => void;
  catalog?: FlowNodeCatalog;
}

/**
 * The settings of one node. Every keystroke makes a new definition, so the drawer is keyed by the
 * node only: the kit's focus handling runs on opening and on a switch of node, never on an edit.
 */
export function FlowNodeDetails({ def, nodeID, onClose, onChange, catalog }: FlowNodeDetailsProps) {
  const node = nodeID === null ? undefined : def.nodes.find((candidate) => candidate.id === nodeID);
  if (!node) return null;
  const label = kindLabel(node.kind);
  const problems = validate(def).filter((error) => error.nodeID === node.id);
  const set = (patch: Partial<NodeConfig>) => onChange(updateConfig(def, node.id, patch));
  return (
    <Drawer
      key={node.id}
      open
      onClose={onClose}
      ariaLabel={`${label} ${node.id} details`}
      closeLabel={`Close ${node.id} details`}
      className="flow-details"
    >
      <header className="flow-details-head">
        <h2 className="flow-overlay-title">
          {label} <code>{node.id}</code>
        </h2>
      </header>
      {problems.length > 0 ? <FlowErrorList messages={problems.map((problem) => problem.message)} /> : null}
      <div className="flow-details-fields">
        <NodeFields node={node} set={set} catalog={catalog ?? {}} />
      </div>
    </Drawer>
  );
}

interface FieldsProps {
  node: Node;
  set: (patch: Partial<NodeConfig>) => void;
  catalog: FlowNodeCatalog;
}

function NodeFields({ node, set, catalog }: FieldsProps) {
  const { config } = node;
  switch (node.kind) {
    case 'schedule-trigger':
      return (
        <>
          <TextField
            label="Cron (5-field)"
            placeholder="0 9 * * *"
            value={config.cron}
            onChange={(cron) => set({ cron })}
          />
          <TextField
            label="Timezone"
            placeholder="UTC"
            value={config.timezone}
            onChange={(timezone) => set({ timezone })}
          />
        </>
      );
    case 'ai':
      return (
        <>
          <Field label="Prompt objective">
            {(id) => (
              <textarea
                id={id}
                className="flow-input"
                rows={4}
                value={config.text ?? ''}
                onChange={(event) => set({ text: event.target.value })}
              />
            )}
          </Field>
          <CatalogList read={catalog.models} failure="Models could not be loaded.">
            {(models) =>
              models.length ? (
                <SelectField
                  label="Model"
                  value={config.model ?? ''}
                  none="(workspace default)"
                  options={models}
                  onChange={(model) => set({ model })}
                />
              ) : null
            }
          </CatalogList>
          <CatalogList read={catalog.skills} failure="Skills could not be loaded.">
            {(skills) =>
              skills.length ? (
                <MultiSelect
                  label="Skills"
                  options={skills}
                  selected={config.skillIDs ?? []}
                  onChange={(skillIDs) => set({ skillIDs })}
                />
              ) : null
            }
          </CatalogList>
          <CatalogList read={catalog.agents} failure="Agents could not be loaded.">
            {(agents) =>
              agents.length ? (
                <MultiSelect
                  label="Agents"
                  options={agents}
                  selected={config.agentIDs ?? []}
                  onChange={(agentIDs) => set({ agentIDs })}
                />
              ) : null
            }
          </CatalogList>
        </>
      );
    case 'landscape':
      return (
        <TextField
          label="Package scope"
          placeholder="$ZDEMO"
          value={config.catalogID}
          onChange={(catalogID) => set({ catalogID })}
        />
      );
    case 'visualization': {
      const embed = config.vizMode === 'embed';
      return (
        <>
          <Field label="Mode">
            {(id) => (
              <select
                id={id}
                className="flow-input"
                value={embed ? 'embed' : 'generate'}
                onChange={(event) => set({ vizMode: event.target.value })}
              >
                <option value="generate">generate (fresh report)</option>
                <option value="embed">embed (saved dashboard)</option>
              </select>
            )}
          </Field>
          {embed ? (
            <CatalogList read={catalog.dashboards} failure="Dashboards could not be loaded.">
              {(dashboards) => (
                <SelectField
                  label="Dashboard"
                  value={config.dashboardID ?? ''}
                  none="(select a dashboard)"
                  options={dashboards}
                  onChange={(dashboardID) => set({ dashboardID })}
                />
              )}
            </CatalogList>
          ) : (
            <TextField
              label="Theme"
              placeholder="orvia-light"
              value={config.theme}
              onChange={(theme) => set({ theme })}
            />
          )}
        </>
      );
    }
    default:
      return null;
  }
}

/** One picker's list: its failure with "Try again" in the picker's place; no list, no options. */
function CatalogList(props: {
  read: EngineRead<CatalogOption[]> | undefined;
  failure: string;
  children: (options: CatalogOption[]) => ReactNode;
}) {
  if (!props.read) return props.children([]);
  return (
    <ReadState read={props.read} failure={props.failure} loading={null} className="flow-catalog-failure">
      {props.children}
    </ReadState>
  );
}

function Field({ label, children }: { label: string; children: (id: string) => ReactNode }) {
  const id = useId();
  return (
    <div className="flow-field">
      <label htmlFor={id}>{label}</label>
      {children(id)}
    </div>
  );
}

function TextField(props: {
  label: string;
  placeholder: string;
  value: string | undefined;
  onChange: (value: string) => void;
}) {
  return (
    <Field label={props.label}>
      {(id) => (
        <input
          id={id}
          type="text"
          className="flow-input"
          placeholder={props.placeholder}
          value={props.value ?? ''}
          onChange={(event) => props.onChange(event.target.value)}
        />
      )}
    </Field>
  );
}

function SelectField(props: {
  label: string;
  value: string;
  none: string;
  options: readonly CatalogOption[];
  onChange: (value: string) => void;
}) {
  return (
    <Field label={props.label}>
      {(id) => (
        <select
          id={id}
          className="flow-input"
          value={props.value}
          onChange={(event) => props.onChange(event.target.value)}
        >
          <option value="">{props.none}</option>
          {props.options.map((option) => (
            <option key={option.id} value={option.id}>
              {option.label}
            </option>
          ))}
        </select>
      )}
    </Field>
  );
}
