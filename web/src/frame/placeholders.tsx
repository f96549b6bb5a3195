// Stand-ins for the views whose areas are not built yet, one per view id in the registry's order.
// Each takes the props its registry row gives it. A view's area replaces its stand-in: export the
// view from the area's index.ts, point the row of viewRegistry.tsx at it and delete it here.
import type { Client, EngineState, ToolEvent } from '../api';
import { EmptyState } from '../ui';

export function ViewPlaceholder({ title }: { title: string }) {
  return <EmptyState title={title} />;
}

export interface DeveloperViewProps {
  client: Client;
  activity: ToolEvent[];
  engineState: EngineState;
}
export function DeveloperView(_props: DeveloperViewProps) {
  return <ViewPlaceholder title="Developer" />;
}

export function DebugPanel(_props: { client: Client }) {
  return <ViewPlaceholder title="Debug" />;
}
