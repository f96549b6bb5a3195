// Flags, settings, readiness, chats, smart cards and catalogs of the demo engine.
import { changedBody } from '../api/core/bodyCompare';
import type { ProductClient } from '../api/surfaces/product';
import type { Agent, Skill } from '../api/types/catalog';
import type { ChatTree } from '../api/types/chat';
import { BUILTIN_AGENTS, BUILTIN_SKILLS } from './builtinCatalog';
import { DEMO_SMART_CARD_TOKEN } from './builtinData';
import { copy, throwIfAborted } from './copy';
import { deriveReadiness } from './readiness';
import { maskSecrets, reconcileSecrets } from './settingsSecrets';
import type { FakeState } from './state';

type CoreProduct = Pick<
  ProductClient,
  | 'getFeatureFlags'
  | 'getSettings'
  | 'saveSettings'
  | 'getImplementerStatus'
  | 'probeReadiness'
  | 'listPKCS11Tokens'
  | 'detectPKCS11Module'
  | 'getChats'
  | 'getChatsBody'
  | 'getChatsBodyIfChanged'
  | 'saveChats'
  | 'getSkills'
  | 'getAgents'
  | 'getRecommendStatus'
  | 'resolveBudgetPause'
>;

/**
 * The body of a stored tree, made once: an engine answers a read from the bytes it stores, and a
 * demo page that reads a year of chats again and again would otherwise encode them on each read.
 * A tree is stored whole and never changed in place, so it names its body.
 */
const bodies = new WeakMap<ChatTree, Blob>();
function storedBody(tree: ChatTree): Blob {
  let body = bodies.get(tree);
  if (!body) {
    body = new Blob([JSON.stringify(tree)], { type: 'application/json' });
    bodies.set(tree, body);
  }
  return body;
}

/** The items grouped by a key, the keys in order of first appearance. */
function groupBy<T>(items: T[], key: (item: T) => string): { keys: string[]; groups: Record<string, T[]> } {
  const groups: Record<string, T[]> = {};
  for (const item of items) (groups[key(item)] ??= []).push(item);
  return { keys: Object.keys(groups), groups };
}

export function skillsOf(state: FakeState): Skill[] {
  return state.options.skills ?? BUILTIN_SKILLS;
}

export function agentsOf(state: FakeState): Agent[] {
  return state.options.agents ?? BUILTIN_AGENTS;
}

export function createFakeProductCore(state: FakeState): CoreProduct {
  const { options, record } = state;
  return {
    async getFeatureFlags() {
      return { flags: {} };
    },

    async getSettings() {
      return maskSecrets(state.settings);
    },

    async saveSettings(settings) {
      state.settings = reconcileSecrets(state.settings, settings);
      return maskSecrets(state.settings);
    },

    async getImplementerStatus() {
      return [
        { name: 'opencode', available: true },
        { name: 'pi', available: true },
      ];
    },

    async probeReadiness() {
      return options.readiness ? copy(options.readiness) : deriveReadiness(state.engineState);
    },

    async listPKCS11Tokens(module) {
      if (module.trim() === '') return { ok: false, error: 'PKCS#11 module path is required', tokens: [] };
      if (options.pkcs11Error !== undefined) return { ok: false, error: options.pkcs11Error, tokens: [] };
      return { ok: true, tokens: copy(options.pkcs11Tokens ?? [DEMO_SMART_CARD_TOKEN]) };
    },

    async detectPKCS11Module() {
      const module = options.pkcs11Module?.trim() ?? '';
      if (module === '') return { found: false, module: '', source: '' };
      return { found: true, module: options.pkcs11Module ?? '', source: options.pkcs11ModuleSource || 'opensc' };
    },

    async getChats() {
      return copy(state.chats);
    },

    async getChatsBody() {
      return { body: storedBody(state.chats), tree: copy(state.chats) };
    },

    // In memory the copy is compared in the page.
    async getChatsBodyIfChanged(known, signal) {
      throwIfAborted(signal);
      const body = await changedBody(storedBody(state.chats), known);
      return body && { body, tree: copy(state.chats) };
    },

    // In memory a write is done at once; `keepalive` asks nothing more of it.
    async saveChats(tree, options = {}) {
      throwIfAborted(options.signal);
      state.chats = copy(tree);
    },

    async getSkills() {
      const skills = copy(skillsOf(state));
      const { keys, groups } = groupBy(skills, (s) => s.domain);
      return { skills, domains: keys, byDomain: copy(groups) };
    },

    async getAgents() {
      const agents = copy(agentsOf(state));
      const { keys, groups } = groupBy(agents, (a) => a.category);
      return { agents, categories: keys, byCategory: copy(groups) };
    },

    async getRecommendStatus() {
      const skills = skillsOf(state).length;
      const agents = agentsOf(state).length;
      return {
        ready: true,
        backend: 'sqlite-vec',
        model: 'mind-hash-v1',
        dimension: 384,
        indexed: skills + agents,
        skills,
        agents,
      };
    },

    async resolveBudgetPause(pauseId, resume) {
      record.resolvedBudgetPauses.push({ pauseId, resume });
      return { resolved: true };
    },
  };
}
