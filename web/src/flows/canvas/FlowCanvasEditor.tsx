import '@xyflow/react/dist/style.css';
import {
  Background,
  Controls,
  MiniMap,
  ReactFlow,
  ReactFlowProvider,
  useReactFlow,
  type Connection,
  type EdgeChangeset,
  type EdgeTypes,
  type FinalConnectionState,
  type NodeChangeset,
  type NodeTypes,
  type OnBeforeDelete,
} from '@xyflow/react';
import { useCallback, useMemo, useState, type MouseEvent as ReactMouseEvent } from 'react';
import { Icon } from '../../ui';
import type { FlowNodeCatalog } from '../model/catalog';
import {
  addableKinds,
  addConnectedNode,
  addNodeAt,
  canConnect,
  connect,
  disconnect,
  duplicateNode,
  insertBetween,
  layoutLinear,
  removeNode,
  setPosition,
  type ProcessingKind,
} from '../model/edit';
import {
  isNodeKind,
  type Definition,
  type NodeID,
  type NodeKind,
  type Position,
  type ValidationError,
} from '../model/flow';
import { toCanvas } from '../model/projection';
import { FlowErrorList } from '../editor/FlowErrorList';
import { FlowContextMenu, type FlowContextAction } from '../editor/FlowContextMenu';
import { FlowNodeDetails } from '../editor/FlowNodeDetails';
import { FlowNodePicker } from '../editor/FlowNodePicker';
import { FlowAddButtonEdge, type CanvasEdge } from './FlowAddButtonEdge';
import { FlowCanvasNode, type CanvasNode } from './FlowCanvasNode';

export interface FlowCanvasEditorProps {
  definition: Definition;
  onChange: (def: Definition) => void;
  catalog?: FlowNodeCatalog;
}

type PickerContext =
  | { mode: 'after'; source: NodeID; position?: Position; title: string }
  | { mode: 'between'; source: NodeID; target: NodeID; title: string }
  | { mode: 'canvas'; position: Position; title: string };

type MenuState =
  | { variant: 'node'; x: number; y: number; nodeID: NodeID; disabled: boolean }
  | { variant: 'canvas'; x: number; y: number };

const DELETE_KEYS = ['Backspace', 'Delete'];
const CANVAS_KINDS: readonly ProcessingKind[] = ['ai', 'landscape'];

const KNOWN_NODE_TYPES: NodeTypes = {
  'schedule-trigger': FlowCanvasNode,
  ai: FlowCanvasNode,
  landscape: FlowCanvasNode,
  visualization: FlowCanvasNode,
};

/** The node types for the kinds on the canvas: one the interface does not know gets the same node. */
function nodeTypesFor(unknownKinds: string): NodeTypes {
  if (unknownKinds === '') return KNOWN_NODE_TYPES;
  return { ...KNOWN_NODE_TYPES, ...Object.fromEntries(unknownKinds.split('\n').map((kind) => [kind, FlowCanvasNode])) };
}
const edgeTypes: EdgeTypes = { flow: FlowAddButtonEdge };

interface LocalCopy {
  nodes: CanvasNode[];
  edges: CanvasEdge[];
  global: ValidationError[];
}

function project(def: Definition): LocalCopy {
  const { nodes, edges, markers } = toCanvas(def);
  return { nodes, edges: edges.map((edge) => ({ ...edge, type: 'flow' })), global: markers.global };
}

/** The node canvas over one definition: every structural gesture commits a new definition. */
export function FlowCanvasEditor(props: FlowCanvasEditorProps) {
  return (
    <ReactFlowProvider>
      <CanvasEditor {...props} />
    </ReactFlowProvider>
  );
}

function CanvasEditor({ definition, onChange, catalog }: FlowCanvasEditorProps) {
  const flow = useReactFlow<CanvasNode, CanvasEdge>();
  // The last definition committed or seen, and the local copy the canvas drags smoothly.
  const [seen, setSeen] = useState(definition);
  const [local, setLocal] = useState(() => project(definition));
  const [picker, setPicker] = useState<PickerContext | null>(null);
  const [menu, setMenu] = useState<MenuState | null>(null);
  const [detailsID, setDetailsID] = useState<NodeID | null>(null);
  const [disabledMarks, setDisabledMarks] = useState<ReadonlySet<NodeID>>(() => new Set());

  if (definition !== seen) {
    setSeen(definition);
    setLocal(project(definition));
  }

  const commit = useCallback(
    (next: Definition) => {
      if (next === seen) return;
      setSeen(next);
      setLocal(project(next));
      onChange(next);
    },
    [seen, onChange],
  );

  const openPicker = useCallback((context: PickerContext) => {
    setMenu(null);
    setPicker(context);
  }, []);

  const nodes = useMemo(
    () =>
      local.nodes.map((node) => ({
        ...node,
        data: {
          ...node.data,
          disabled: disabledMarks.has(node.id),
          onAdd: () => openPicker({ mode: 'after', source: node.id, title: `Add node after ${node.id}` }),
        },
      })),
    [local.nodes, disabledMarks, openPicker],
  );
  // Keyed by the unknown kinds, so the canvas is handed new node types only when they change.
  const unknownKinds = [...new Set(local.nodes.map((node) => node.data.kind).filter((kind) => !isNodeKind(kind)))]
    .sort()
    .join('\n');
  const nodeTypes = useMemo(() => nodeTypesFor(unknownKinds), [unknownKinds]);
  const edges = useMemo(
    () =>
      local.edges.map((edge) => ({
        ...edge,
        data: {
          errors: edge.data?.errors ?? [],
          onInsert: () =>
            openPicker({
              mode: 'between',
              source: edge.source,
              target: edge.target,
              title: `Insert between ${edge.source} and ${edge.target}`,
            }),
        },
      })),
    [local.edges, openPicker],
  );

  // Moves, selection and sizes touch the local copy only; a drag commits once, when it ends.
  const onNodesChange = useCallback((changes: NodeChangeset<CanvasNode>) => {
    setLocal((current) => ({ ...current, nodes: changes.applyTo(current.nodes) }));
  }, []);
  const onEdgesChange = useCallback((changes: EdgeChangeset<CanvasEdge>) => {
    setLocal((current) => ({ ...current, edges: changes.applyTo(current.edges) }));
  }, []);
  const onNodeDragStop = (_event: MouseEvent | TouchEvent, _node: CanvasNode, dragged: CanvasNode[]) => {
    commit(dragged.reduce((def, node) => setPosition(def, node.id, node.position), seen));
  };

  // The canvas would drop a node's edges with it; the definition's own rules decide instead, so a
  // protected node keeps its edges and the canvas applies nothing itself.
  const onBeforeDelete: OnBeforeDelete<CanvasNode, CanvasEdge> = async (removal) => {
    let next = seen;
    for (const node of removal.nodes) next = removeNode(next, node.id);
    for (const edge of removal.edges) if (edge.selected) next = disconnect(next, edge.source, edge.target);
    commit(next);
    // A later node may get a removed node's id; it must not inherit its mark.
    const remaining = new Set(next.nodes.map((node) => node.id));
    setDisabledMarks((marks) => new Set([...marks].filter((id) => remaining.has(id))));
    return false;
  };

  const onConnect = (connection: Connection) => commit(connect(seen, connection.source, connection.target));
  const isValidConnection = (connection: { source: string | null; target: string | null }) =>
    canConnect(seen, connection.source, connection.target);
  const onConnectEnd = (event: MouseEvent | TouchEvent, state: FinalConnectionState) => {
    if (state.isValid || state.toHandle || !state.fromNode || state.fromHandle?.type !== 'source') return;
    const point = 'changedTouches' in event ? event.changedTouches[0] : event;
    const source = state.fromNode.id;
    openPicker({
      mode: 'after',
      source,
      position: flow.screenToFlowPosition({ x: point.clientX, y: point.clientY }),
      title: `Add node after ${source}`,
    });
  };

  const openMenu = (event: ReactMouseEvent | MouseEvent, state: MenuState) => {
    event.preventDefault();
    setPicker(null);
    setMenu(state);
  };
  const closeMenu = useCallback(() => setMenu(null), []);

  const runAction = (action: FlowContextAction) => {
    const current = menu;
    setMenu(null);
    if (!current) return;
    if (current.variant === 'canvas') {
      if (action === 'add-here') {
        openPicker({
          mode: 'canvas',
          position: flow.screenToFlowPosition({ x: current.x, y: current.y }),
          title: 'Add node',
        });
      }
      return;
    }
    const id = current.nodeID;
    const toggleMark = (on: boolean) =>
      setDisabledMarks((marks) => {
        const next = new Set(marks);
        if (on) next.add(id);
        else next.delete(id);
        return next;
      });
    switch (action) {
      case 'edit':
        setDetailsID(id);
        break;
      case 'duplicate':
        commit(duplicateNode(seen, id));
        break;
      case 'delete':
        commit(removeNode(seen, id));
        toggleMark(false);
        break;
      case 'disable':
        toggleMark(!current.disabled);
        break;
      default:
        break;
    }
  };

  const pick = (kind: NodeKind) => {
    const context = picker;
    setPicker(null);
    if (!context) return;
    if (context.mode === 'after') commit(addConnectedNode(seen, context.source, kind, context.position));
    else if (context.mode === 'between') commit(insertBetween(seen, context.source, context.target, kind));
    else if (kind === 'ai' || kind === 'landscape') commit(addNodeAt(seen, kind, context.position));
  };

  const addFromToolbar = () =>
    openPicker({
      mode: 'canvas',
      position: flow.screenToFlowPosition({ x: window.innerWidth / 2, y: window.innerHeight / 2 }),
      title: 'Add node',
    });

  return (
    <section className="flow-canvas-editor" aria-label="Flow canvas">
      <div className="flow-canvas-toolbar">
        <button type="button" className="btn" onClick={addFromToolbar}>
          <Icon name="plus" size={16} /> Add node
        </button>
        <button type="button" className="btn" onClick={() => commit(layoutLinear(seen))}>
          Auto-layout
        </button>
        <span className="flow-muted">
          Hover a node and click + to add · right-click for actions · double-click to edit properties.
        </span>
      </div>
      {local.global.length > 0 ? (
        <FlowErrorList label="Flow validation errors" messages={local.global.map((error) => error.message)} />
      ) : null}
      <div role="region" aria-label="Flow canvas surface" className="flow-canvas-surface">
        <ReactFlow<CanvasNode, CanvasEdge>
          nodes={nodes}
          edges={edges}
          nodeTypes={nodeTypes}
          edgeTypes={edgeTypes}
          onNodesChange={onNodesChange}
          onEdgesChange={onEdgesChange}
          onNodeDragStop={onNodeDragStop}
          onBeforeDelete={onBeforeDelete}
          onConnect={onConnect}
          onConnectEnd={onConnectEnd}
          isValidConnection={isValidConnection}
          onNodeDoubleClick={(_event, node) => {
            setMenu(null);
            setDetailsID(node.id);
          }}
          onNodeContextMenu={(event, node) =>
            openMenu(event, {
              variant: 'node',
              x: event.clientX,
              y: event.clientY,
              nodeID: node.id,
              disabled: disabledMarks.has(node.id),
            })
          }
          onPaneContextMenu={(event) => openMenu(event, { variant: 'canvas', x: event.clientX, y: event.clientY })}
          onPaneClick={closeMenu}
          deleteKeyCode={DELETE_KEYS}
          zoomOnDoubleClick={false}
          fitView
        >
          <Background />
          <Controls showInteractive={false} />
          <MiniMap pannable zoomable ariaLabel="Flow minimap" />
        </ReactFlow>
      </div>
      <FlowNodePicker
        open={picker !== null}
        kinds={picker?.mode === 'canvas' ? CANVAS_KINDS : addableKinds(seen)}
        title={picker?.title}
        onPick={pick}
        onCancel={() => setPicker(null)}
      />
      <FlowContextMenu
        open={menu !== null}
        variant={menu?.variant ?? 'canvas'}
        x={menu?.x ?? 0}
        y={menu?.y ?? 0}
        disabledActive={menu?.variant === 'node' && menu.disabled}
        onClose={closeMenu}
        onAction={runAction}
      />
      <FlowNodeDetails
        def={seen}
        nodeID={detailsID}
        onClose={() => setDetailsID(null)}
        onChange={commit}
        catalog={catalog}
      />
    </section>
  );
}
