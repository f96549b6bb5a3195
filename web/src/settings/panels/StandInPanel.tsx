// A section whose panel is not built yet: its heading and an empty state.
import { EmptyState } from '../../ui';

export function StandInPanel({ title }: { title: string }) {
  return (
    <>
      <header className="settings-panel-head">
        <h2>{title}</h2>
      </header>
      <EmptyState title="Not available yet" icon="settings" />
    </>
  );
}
