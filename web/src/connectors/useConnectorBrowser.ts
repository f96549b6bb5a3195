// What the connectors view browses: the list, the selected connector's resources, the open
// resource and its normalised document. Answers for a selection or resource no longer current
// are dropped.
import { useCallback, useEffect, useRef, useState } from 'react';
import {
  type Client,
  type ConnectorDocView,
  type ConnectorResourceView,
  type ConnectorSummary,
  messageOf,
} from '../api';
import { useEngineRead } from '../ui/views';

export type ConnectorBrowserClient = Pick<
  Client,
  'connectorsList' | 'connectorsResources' | 'connectorsResource' | 'connectorsNormalize'
>;

const REQUEST_FAILED = 'connectors request failed';

export function useConnectorBrowser(client: ConnectorBrowserClient) {
  const [selected, setSelected] = useState<string | null>(null);
  const [resources, setResources] = useState<ConnectorResourceView[]>([]);
  const [resource, setResource] = useState<ConnectorResourceView | null>(null);
  const [doc, setDoc] = useState<ConnectorDocView | null>(null);
  const [normalizing, setNormalizing] = useState(false);
  const [error, setError] = useState('');
  // Bumped on every selection and on every open; an answer with an older mark is stale.
  const selection = useRef(0);
  const opening = useRef(0);

  const listing = useEngineRead(
    () => {
      setError('');
      return client.connectorsList();
    },
    [client],
    {
      onAnswer: (list) => setSelected((current) => current ?? list[0]?.id ?? null),
      onFailure: (err) => setError(messageOf(err, REQUEST_FAILED)),
    },
  );
  const connectors: ConnectorSummary[] = listing.data ?? [];
  const loaded = listing.data !== undefined || listing.failed;

  useEffect(
    () => () => {
      selection.current += 1;
      opening.current += 1;
    },
    [],
  );

  useEffect(() => {
    const mark = ++selection.current;
    opening.current += 1;
    setResource(null);
    setDoc(null);
    setError('');
    setResources([]);
    if (!selected) return;
    client
      .connectorsResources(selected)
      .then((list) => mark === selection.current && setResources(list))
      .catch((err: unknown) => mark === selection.current && setError(messageOf(err, REQUEST_FAILED)));
  }, [client, selected]);

  const open = useCallback(
    (resourceId: string) => {
      if (!selected) return;
      const mark = ++opening.current;
      setDoc(null);
      setError('');
      setNormalizing(false);
      client
        .connectorsResource(selected, resourceId)
        .then((answer) => mark === opening.current && setResource(answer))
        .catch((err: unknown) => {
          if (mark !== opening.current) return;
          setResource(null);
          setError(messageOf(err, REQUEST_FAILED));
        });
    },
    [client, selected],
  );

  const normalize = useCallback(() => {
    if (!selected || !resource) return;
    const mark = opening.current;
    setNormalizing(true);
    client
      .connectorsNormalize(selected, resource.id)
      .then((answer) => mark === opening.current && setDoc(answer))
      .catch((err: unknown) => mark === opening.current && setError(messageOf(err, REQUEST_FAILED)))
      .finally(() => mark === opening.current && setNormalizing(false));
  }, [client, selected, resource]);

  return {
    connectors,
    loaded,
    selected,
    select: setSelected,
    resources,
    resource,
    open,
    doc,
    normalize,
    normalizing,
    error,
  };
}
