// Smart-card detection and token discovery for a draft that logs on with a PKCS#11 token. Both
// are reads asked for (detection once per system, discovery by the user or after a detection):
// another system, or another certificate source, drops what is on its way.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import { type Client, type SAPSystem, messageOf } from '../../api';
import { useEngineRead } from '../../ui/views';
import {
  isSAPSLCModulePath,
  slcDetectedMessage,
  slcTokenLabel,
  tokenDiscovery,
  type TokenDiscovery,
} from '../model/smartCard';

export type SmartCardClient = Pick<Client, 'detectPKCS11Module' | 'listPKCS11Tokens'>;

export interface SmartCard {
  detectedSource: string;
  detecting: boolean;
  override: boolean;
  detectionRan: boolean;
  discovering: boolean;
  discovery: TokenDiscovery | null;
  advancedOpen: boolean;
  setAdvancedOpen(open: boolean): void;
  /** "Change" on the detected summary. */
  changeDetected(): void;
  /** A typed module: the summary and the last listing no longer apply. */
  moduleTyped(): void;
  discover(path?: string): void;
  setDiscovery(result: TokenDiscovery | null): void;
  /** Another system, or another certificate source: detect anew. */
  reset(): void;
}

const usesToken = (d: SAPSystem) => d.authMethod === 'clientcert' && d.clientCertSource === 'pkcs11';

export function useSmartCard(
  client: SmartCardClient,
  draft: SAPSystem,
  latest: RefObject<SAPSystem>,
  update: (patch: Partial<SAPSystem>) => SAPSystem,
): SmartCard {
  const [detectedSource, setDetectedSource] = useState('');
  const [override, setOverride] = useState(false);
  const [detectionRan, setDetectionRan] = useState(false);
  const [discovery, setDiscovery] = useState<TokenDiscovery | null>(null);
  const [advancedOpen, setAdvancedOpen] = useState(false);
  const ran = useRef(false);
  // The detection and the discovery asked for; null drops the one on its way.
  const [detectAsked, setDetectAsked] = useState<object | null>(null);
  const [discoverAsked, setDiscoverAsked] = useState<{ module: string } | null>(null);

  const markRan = useCallback((on: boolean) => {
    ran.current = on;
    setDetectionRan(on);
  }, []);

  const applySLC = useCallback(
    (module?: string) => {
      const label = slcTokenLabel(latest.current.clientCertPKCS11TokenLabel);
      update(
        module
          ? { clientCertPKCS11Module: module, clientCertPKCS11TokenLabel: label }
          : { clientCertPKCS11TokenLabel: label },
      );
      setDiscovery({ ok: true, message: slcDetectedMessage(label), tokens: [] });
    },
    [latest, update],
  );

  const discover = useCallback(
    (path?: string) => {
      const module = (path ?? latest.current.clientCertPKCS11Module ?? '').trim();
      if (module === '') {
        setDiscovery({ ok: false, message: 'PKCS#11 module path is required.', tokens: [] });
        return;
      }
      if (isSAPSLCModulePath(module)) {
        applySLC();
        return;
      }
      setDiscovery(null);
      setDiscoverAsked({ module });
    },
    [latest, applySLC],
  );

  // An answer for a module the form no longer holds is dropped.
  const forModuleShown = () =>
    discoverAsked !== null && (latest.current.clientCertPKCS11Module ?? '').trim() === discoverAsked.module;
  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read before one is asked for
  const discovering = useEngineRead(
    discoverAsked ? () => client.listPKCS11Tokens(discoverAsked.module) : null,
    [client, discoverAsked],
    {
      onAnswer: (answer) => {
        if (!forModuleShown()) return;
        const { result, fillLabel } = tokenDiscovery(answer);
        if (fillLabel !== undefined) update({ clientCertPKCS11TokenLabel: fillLabel });
        setDiscovery(result);
      },
      onFailure: (err) => {
        if (forModuleShown()) setDiscovery({ ok: false, message: messageOf(err), tokens: [] });
      },
    },
  ).loading;

  // eslint-disable-next-line react-hooks/exhaustive-deps -- no read before one is asked for
  const detecting = useEngineRead(detectAsked ? () => client.detectPKCS11Module() : null, [client, detectAsked], {
    onAnswer: (answer) => {
      const module = answer.found ? answer.module.trim() : '';
      if (module === '') {
        setDetectedSource('');
        return;
      }
      setDetectedSource(answer.source);
      if (answer.source === 'sap-slc' || isSAPSLCModulePath(module)) {
        applySLC(answer.module);
        return;
      }
      update({ clientCertPKCS11Module: answer.module });
      discover(answer.module);
    },
    onFailure: () => setDetectedSource(''),
  }).loading;

  const reset = useCallback(() => {
    setDetectAsked(null);
    setDiscoverAsked(null);
    setDiscovery(null);
    setDetectedSource('');
    setOverride(false);
    markRan(false);
  }, [markRan]);

  // Another system in the form: detect anew (runs before the detection below in the same commit).
  useEffect(() => reset(), [draft.id, reset]);

  const tokenDraft = usesToken(draft);
  const moduleBlank = (draft.clientCertPKCS11Module ?? '').trim() === '';
  useEffect(() => {
    if (!tokenDraft) {
      if (ran.current) markRan(false);
      setDetectAsked(null);
      setDiscoverAsked(null);
      return;
    }
    if (!moduleBlank || ran.current) return;
    markRan(true);
    setDetectAsked({});
  }, [tokenDraft, moduleBlank, detectionRan, markRan]);

  return {
    detectedSource,
    detecting,
    override,
    detectionRan,
    discovering,
    discovery,
    advancedOpen,
    setAdvancedOpen,
    changeDetected: () => {
      setOverride(true);
      setAdvancedOpen(true);
    },
    moduleTyped: () => {
      setDiscovery(null);
      setDetectedSource('');
    },
    discover,
    setDiscovery,
    reset,
  };
}
