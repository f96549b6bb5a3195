// Engine core and SAP systems of the demo engine.
import type { BridgeClient } from '../api/surfaces/bridge';
import type { ZadtTovInstallResult } from '../api/types/sap';
import {
  BASELINE_LANDSCAPE,
  BUILTIN_PERSONAS,
  BUILTIN_WORKSPACE,
  DEMO_PERSONA_ID,
  NO_SYSTEMS_NOTICE,
  ZADT_PACKAGE,
  ZADT_POST_DEPLOY_STEPS,
} from './builtinData';
import { candidateAddress, playConnectScript } from './connectScripts';
import { copy } from './copy';
import { engineView, type FakeState } from './state';

const ZADT_CORE_OBJECTS = ['ZIF_TOV_SERVICE', 'ZCL_TOV_APC_HANDLER'];

export function createFakeBridgeSurface(state: FakeState): BridgeClient {
  const { options, record } = state;

  const connect: BridgeClient['connectSystem'] = async (opts) => {
    record.lastConnectOptions = copy(opts ?? {});
    playConnectScript(state, 'connect', opts?.runId);
    if (options.connectError !== undefined) return { ok: false, error: options.connectError };
    return { ok: true, engine: engineView(state) };
  };

  return {
    async getState() {
      const engine = engineView(state);
      if (options.startupError !== undefined) engine.startupError = options.startupError;
      if (options.sidecarBinary !== undefined) engine.sidecarBinary = options.sidecarBinary;
      return {
        engine,
        workspace: copy(options.workspace ?? BUILTIN_WORKSPACE),
        personas: copy(options.personas ?? BUILTIN_PERSONAS),
      };
    },

    async getPersonas() {
      return copy(options.personas ?? BUILTIN_PERSONAS);
    },

    async setPersona(personaId) {
      record.switchedPersona = personaId;
      // The engine keeps the last persona chosen in its settings document.
      state.settings = { ...state.settings, personaId };
    },

    async getTools(scope) {
      return {
        personaId: DEMO_PERSONA_ID,
        scope,
        whitelist: ['get-class', 'edit-source'],
        safetyLabel: 'guarded-write',
        readOnly: false,
      };
    },

    async call(req) {
      record.calls.push(copy(req));
      if (options.callError) throw options.callError;
      if (options.callResponse) return copy(options.callResponse);
      return {
        ok: true,
        result: {
          RequestID: req.requestId,
          Tool: req.tool,
          Content: 'ZCL_DEMO_CLASS definition',
          IsError: false,
          Events: [],
        },
      };
    },

    async shutdown() {
      record.shutdownCalled = true;
    },

    subscribe(onEvent) {
      state.subscribers.add(onEvent);
      return () => {
        state.subscribers.delete(onEvent);
      };
    },

    async getSystems() {
      if (options.systems === undefined) return { systems: copy(BASELINE_LANDSCAPE) };
      if (options.systems.length === 0) return { systems: [], notice: NO_SYSTEMS_NOTICE };
      return { systems: copy(options.systems) };
    },

    connectSystem: connect,

    async connectDiscoveredSystem(req) {
      playConnectScript(state, 'connect', req.runId);
      return connect();
    },

    async resolveSystemURL(req) {
      record.lastResolveURLRequest = copy(req);
      playConnectScript(state, 'resolve', req.runId);
      if (options.resolveSystemURL) return copy(options.resolveSystemURL);
      const candidate = candidateAddress(req);
      return {
        ok: true,
        resolvedUrl: candidate,
        candidate,
        validated: true,
        reached: true,
        resolution: 'well-known',
        version: '7.58',
        routerUsed: req.router ?? '',
      };
    },

    async getSystemsStatus() {
      return (state.settings.sap?.systems ?? []).map((s) => ({
        systemId: s.id,
        connected: options.systemStatuses?.[s.id] !== false,
      }));
    },

    async zadtTovStatus(systemId) {
      const installed = options.zadtTov?.installed ?? false;
      return {
        systemId,
        package: ZADT_PACKAGE,
        installed,
        hasAbapGit: options.zadtTov?.hasAbapGit ?? true,
        missingObjects: installed ? [] : [...ZADT_CORE_OBJECTS],
        existingObjects: installed ? [...ZADT_CORE_OBJECTS] : [],
      };
    },

    async installZadtTov(opts) {
      const skipGitService = opts.skipGitService === true;
      record.lastZadtInstallRequest = { systemId: opts.systemId, skipGitService };
      if (options.zadtTov?.installError !== undefined) throw new Error(options.zadtTov.installError);
      const result: ZadtTovInstallResult = {
        systemId: opts.systemId,
        package: opts.package || ZADT_PACKAGE,
        ok: true,
        deployed: ['ZIF_TOV_SERVICE', 'ZCL_TOV_UTILS', 'ZCL_TOV_APC_HANDLER'],
        skipped: skipGitService ? ['ZCL_TOV_GIT_SERVICE'] : [],
        failed: [],
        postDeploySteps: ZADT_POST_DEPLOY_STEPS,
      };
      return result;
    },
  };
}
