// Stand-in for the Mind view, in its own chunk like the real view: loaded on first use.
import type { Client, FileSettings } from '../api';
import { ViewPlaceholder } from './placeholders';

export interface MindViewProps {
  client: Client;
  settings: FileSettings | null;
}

export default function MindView(_props: MindViewProps) {
  return <ViewPlaceholder title="Mind" />;
}
