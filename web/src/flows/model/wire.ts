import type { FlowWireDef } from '../../api';
import type { Definition, NodeConfig, NodeKind } from './flow';

/** A copy whose lists are copies too, so no caller shares an array with another definition. */
export function copyConfig(config: NodeConfig | null | undefined): NodeConfig {
  const copy: NodeConfig = { ...(config ?? {}) };
  if (Array.isArray(copy.skillIDs)) copy.skillIDs = [...copy.skillIDs];
  if (Array.isArray(copy.agentIDs)) copy.agentIDs = [...copy.agentIDs];
  return copy;
}

function coordinate(value: unknown): number {
  return typeof value === 'number' ? value : 0;
}

/** Odd engine answers (no lists, a null config, no position) become an empty part, never a throw. */
export function wireToDefinition(wire: FlowWireDef): Definition {
  return {
    id: wire.id,
    name: wire.name,
    version: wire.version,
    nodes: (wire.nodes ?? []).map((node) => ({
      id: node.id,
      // An unknown kind is kept; the validator reports it.
      kind: node.kind as NodeKind,
      config: copyConfig(node.config),
      position: { x: coordinate(node.position?.x), y: coordinate(node.position?.y) },
    })),
    edges: (wire.edges ?? []).map((edge) => ({ source: edge.source, target: edge.target })),
  };
}

export function toWireDef(def: Definition): FlowWireDef {
  return {
    id: def.id,
    name: def.name,
    version: def.version,
    nodes: def.nodes.map((node) => ({
      id: node.id,
      kind: node.kind,
      config: copyConfig(node.config),
      position: { x: node.position.x, y: node.position.y },
    })),
    edges: def.edges.map((edge) => ({ source: edge.source, target: edge.target })),
  };
}
