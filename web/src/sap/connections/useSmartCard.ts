// Smart-card detection and token discovery for a draft that logs on with a PKCS#11 token.
import { useCallback, useEffect, useRef, useState, type RefObject } from 'react';
import { type Client, type SAPSystem, messageOf } from '../../api';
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
  const [detecting, setDetecting] = useState(false);
  const [override, setOverride] = useState(false);
  const [detectionRan, setDetectionRan] = useState(false);
  const [discovering, setDiscovering] = useState(false);
  const [discovery, setDiscovery] = useState<TokenDiscovery | null>(null);
  const [advancedOpen, setAdvancedOpen] = useState(false);
  const ran = useRef(false);
  // Bumped whenever an answer in flight would land on a draft it was not asked for.
  const generation = useRef(0);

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
      const asked = generation.current;
      const stale = () =>
        asked !== generation.current || (latest.current.clientCertPKCS11Module ?? '').trim() !== module;
      setDiscovering(true);
      setDiscovery(null);
      client
        .listPKCS11Tokens(module)
        .then((answer) => {
          if (stale()) return;
          const { result, fillLabel } = tokenDiscovery(answer);
          if (fillLabel !== undefined) update({ clientCertPKCS11TokenLabel: fillLabel });
          setDiscovery(result);
        })
        .catch((err) => {
          if (!stale()) setDiscovery({ ok: false, message: messageOf(err), tokens: [] });
        })
        .finally(() => setDiscovering(false));
    },
    [client, latest, update, applySLC],
  );

  const detect = useCallback(() => {
    const asked = generation.current;
    setDetecting(true);
    client
      .detectPKCS11Module()
      .then((answer) => {
        if (asked !== generation.current) return;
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
      })
      .catch(() => {
        if (asked === generation.current) setDetectedSource('');
      })
      .finally(() => setDetecting(false));
  }, [client, discover, update, applySLC]);

  const reset = useCallback(() => {
    generation.current += 1;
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
      generation.current += 1;
      return;
    }
    if (!moduleBlank || ran.current) return;
    markRan(true);
    detect();
  }, [tokenDraft, moduleBlank, detectionRan, detect, markRan]);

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
