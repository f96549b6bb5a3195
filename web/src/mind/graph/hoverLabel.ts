// The hovered node's name on a box of the theme's panel colour (sigma's own box is always
// white, which hides the light text of dark themes). Drawn on the canvas: names stay text.
import { drawDiscNodeLabel, type NodeHoverDrawingFunction } from 'sigma/rendering';
import type { EdgeDrawing, NodeDrawing } from './layout';

const PADDING = 3;

export function hoverLabel(panel: string): NodeHoverDrawingFunction<NodeDrawing, EdgeDrawing> {
  return (context, data, settings) => {
    const size = settings.labelSize;
    context.font = `${settings.labelWeight} ${size}px ${settings.labelFont}`;
    context.fillStyle = panel;
    context.shadowBlur = 8;
    context.shadowColor = 'rgba(0, 0, 0, 0.35)';
    context.beginPath();
    context.arc(data.x, data.y, data.size + PADDING, 0, Math.PI * 2);
    if (typeof data.label === 'string' && data.label !== '') {
      const width = context.measureText(data.label).width + 2 * PADDING + 3;
      const height = size + 2 * PADDING;
      context.rect(data.x + data.size, data.y - height / 2, width, height);
    }
    context.fill();
    context.shadowBlur = 0;
    drawDiscNodeLabel(context, data, settings);
  };
}
