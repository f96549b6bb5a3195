// What the connectors view browses: the list, the selected connector's resources, the open
// resource and its normalised document, each a read that follows what the user chose: choosing
// again drops what is on its way for the earlier choice.
import { useState } from 'react';
import { type Client, type ConnectorSummary, messageOf } from '../api';
import { useEngineRead } from '../ui/views';

export type ConnectorBrowserClient = Pick<
  Client,
  'connectorsList' | 'connectorsResources' | 'connectorsResource' | 'connectorsNormalize'
>;

const REQUEST_FAILED = 'connectors request failed';

export function useConnectorBrowser(client: ConnectorBrowserClient) {
  const [selected, setSelected] = useState<string | null>(null);
  // The resource asked for, and a press of "Normalize" for it; a new object asks anew.
  const [opened, setOpened] = useState<{ id: string } | null>(null);
  const [normalizeAsked, setNormalizeAsked] = useState<object | null>(null);
  const [error, setError] = useState('');
  const failed = (err: unknown) => setError(messageOf(err, REQUEST_FAILED));

  const listing = useEngineRead(() => client.connectorsList(), [client], {
    onAnswer: (list) => setSelected((current) => current ?? list[0]?.id ?? null),
  });
  const connectors: ConnectorSummary[] = listing.data ?? [];

  // eslint-disable-next-line react-hooks/exhaustive-deps -- nothing to read before a connector is selected
  const resources = useEngineRead(selected ? () => client.connectorsResources(selected) : null, [client, selected]);

  const openedId = opened?.id;
  // eslint-disable-next-line react-hooks/exhaustive-deps -- nothing to read before a resource is opened
  const resourceRead = useEngineRead(
    selected && openedId ? () => client.connectorsResource(selected, openedId) : null,
    [client, selected, opened],
    { onFailure: failed },
  );
  const resource = opened && !resourceRead.failed && resourceRead.data?.id === opened.id ? resourceRead.data : null;

  const resourceId = resource?.id;
  // eslint-disable-next-line react-hooks/exhaustive-deps -- nothing to read before "Normalize" is pressed
  const docRead = useEngineRead(
    selected && resourceId && normalizeAsked ? () => client.connectorsNormalize(selected, resourceId) : null,
    [client, selected, resourceId, normalizeAsked],
    { onFailure: failed },
  );
  const doc = normalizeAsked && !docRead.failed ? (docRead.data ?? null) : null;

  const select = (id: string) => {
    setSelected(id);
    setOpened(null);
    setNormalizeAsked(null);
    setError('');
  };

  const open = (id: string) => {
    if (!selected) return;
    setOpened({ id });
    setNormalizeAsked(null);
    setError('');
  };

  const normalize = () => {
    if (!selected || !resource) return;
    setError('');
    setNormalizeAsked({});
  };

  return {
    connectors,
    /** The connector list, shown with its failure and "Try again" in its own place. */
    listing,
    selected,
    select,
    /** The selected connector's resources, shown with their failure in their own place. */
    resources,
    resource,
    open,
    doc,
    normalize,
    normalizing: normalizeAsked !== null && docRead.loading,
    error,
  };
}
