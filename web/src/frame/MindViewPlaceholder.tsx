// Stand-in for the Mind view, in its own chunk like the real view: loaded on first use.
import type { Client, FileSettings } from '../api';
import type { View } from './views';
import { ViewPlaceholder } from './placeholders';

export interface MindViewProps {
  client: Client;
  settings: FileSettings | null;
  setView: (view: View) => void;
}

export default function MindView(_props: MindViewProps) {
  return <ViewPlaceholder title="Mind" />;
}
