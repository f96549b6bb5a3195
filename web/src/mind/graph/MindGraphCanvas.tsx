// The WebGL canvas of the Mind graph, in its own chunk. Labels are drawn on the canvas as text.
// Every renderer is killed on unmount or on a new graph, which also gives its WebGL contexts
// back: the browser only keeps a handful alive at once.
import { useEffect, useRef } from 'react';
import Sigma from 'sigma';
import type { PreparedGraph } from '../model/prepareGraph';
import { hoverLabel } from './hoverLabel';
import { layOutGraph, type EdgeDrawing, type NodeDrawing } from './layout';

export interface MindGraphCanvasProps {
  graph: PreparedGraph;
  /** No WebGL, or the renderer broke. */
  onFailure(error: unknown): void;
}

export default function MindGraphCanvas({ graph, onFailure }: MindGraphCanvasProps) {
  const container = useRef<HTMLDivElement>(null);
  const failed = useRef(onFailure);
  useEffect(() => {
    failed.current = onFailure;
  }, [onFailure]);

  useEffect(() => {
    const element = container.current;
    if (!element) return;
    const style = getComputedStyle(element);
    let renderer: Sigma<NodeDrawing, EdgeDrawing>;
    try {
      renderer = new Sigma(layOutGraph(graph, style.getPropertyValue('--mind-link').trim() || undefined), element, {
        allowInvalidContainer: true,
        labelColor: { color: style.color || '#333' },
        defaultDrawNodeHover: hoverLabel(style.getPropertyValue('--panel').trim() || '#fff'),
        labelRenderedSizeThreshold: 6,
        zIndex: true,
      });
    } catch (error) {
      element.replaceChildren();
      failed.current(error);
      return;
    }
    const follow = new ResizeObserver(() => renderer.scheduleRefresh());
    follow.observe(element);
    return () => {
      follow.disconnect();
      renderer.kill();
    };
  }, [graph]);

  return (
    <div
      ref={container}
      className="mind-graph-canvas"
      role="img"
      aria-label="Semantic graph of SAP entities the assistant has touched"
    />
  );
}
