// "Updates": the updates card; its settings persist through the shell, not Save.
import type { UseUpdaterResult } from '../../updater';
import { UpdatesCard } from '../../updater/views';
import { PanelHeading } from '../../ui/views';

export function UpdatesPanel({ updater }: { updater: UseUpdaterResult }) {
  return (
    <>
      <PanelHeading title="Updates" line="Configure release checks and private-channel credentials." />
      <UpdatesCard updater={updater} />
    </>
  );
}
