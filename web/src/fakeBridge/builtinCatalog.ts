// The demo engine's skill and agent catalogs. Some agents name skills the skill
// list does not hold, as agents of the real catalog can.
import type { Agent, Skill } from '../api/types/catalog';

export const BUILTIN_SKILLS: Skill[] = [
  {
    id: 'abap-clean-core-readiness',
    domain: 'Architecture',
    title: 'ABAP — Clean Core Readiness',
    icon: '☁️',
    description: 'Rates custom code against ABAP Cloud rules and names what blocks each object from tier 1.',
    persona: 'read',
    systemPrompt:
      'You assess custom ABAP code for clean-core readiness. Check released-API use, direct table access and modifications, and rank the findings by effort.',
    starters: ['Assess package $ZDEMO for ABAP Cloud compatibility.'],
  },
  {
    id: 'abap-code-review',
    domain: 'Development',
    title: 'ABAP Code Review',
    icon: '🔍',
    description: 'Reviews ABAP sources for bugs, performance traps and style, and proposes guarded fixes.',
    persona: 'read-write',
    systemPrompt:
      'You review ABAP code. Report correctness issues first, then performance and readability; propose minimal, safe edits.',
    starters: ['Review class ZCL_DEMO_CLASS and suggest fixes.'],
  },
  {
    id: 'runtime-usage-analysis',
    domain: 'Runtime Intelligence',
    title: 'SCMON Runtime Usage Analysis',
    icon: '🔥',
    description: 'Reads SCMON usage data to show which custom objects really run and which are dead code.',
    persona: 'read',
    systemPrompt:
      'You analyse SCMON runtime usage. Separate hot, rarely used and unused objects and recommend candidates for retirement.',
    starters: ['Which objects in $ZDEMO never ran in the last 90 days?'],
  },
  {
    id: 'sap-module-landscape',
    domain: 'Data Intelligence',
    title: 'SAP — Module Landscape',
    icon: '🧭',
    description: 'Maps which SAP modules a system uses, with their custom extensions and key tables.',
    persona: 'read',
    systemPrompt:
      'You map the SAP module landscape of a system: modules in use, their custom objects and the tables that carry their data.',
    starters: ['Give me the module landscape of DEV.'],
  },
];

interface AgentSeed {
  id: string;
  category: string;
  title: string;
  icon: string;
  persona: string;
  skills: string[];
  description: string;
  starters: string[];
}

function agent(seed: AgentSeed): Agent {
  return {
    ...seed,
    instructions: `You are the ${seed.title}. ${seed.description} Ground every statement in tool results and name the objects you looked at.`,
  };
}

export const BUILTIN_AGENTS: Agent[] = [
  agent({
    id: 'runtime-intelligence',
    category: 'Runtime Intelligence',
    title: 'SCMON Runtime Intelligence',
    icon: '🔥',
    persona: 'read',
    skills: ['runtime-usage-analysis'],
    description: 'Turns runtime usage data into a retirement and optimisation plan for custom code.',
    starters: ['Find the hottest custom objects on PRD.'],
  }),
  agent({
    id: 'clean-core-architect',
    category: 'Architecture',
    title: 'Clean Core Architect',
    icon: '🏗️',
    persona: 'read',
    skills: ['abap-clean-core-readiness', 'impact-analysis'],
    description: 'Plans the path of custom code to a clean core, object by object.',
    starters: ['Plan the clean-core migration of package $ZDEMO.'],
  }),
  agent({
    id: 'abap-quality-engineer',
    category: 'Development',
    title: 'ABAP Quality Engineer',
    icon: '🛠️',
    persona: 'read-write',
    skills: ['abap-code-review', 'performance-analysis'],
    description: 'Reviews and fixes ABAP code with guarded writes and unit tests.',
    starters: ['Review ZCL_SD_PRICING and add a unit test for the discount rule.'],
  }),
  agent({
    id: 'operations-responder',
    category: 'Operations',
    title: 'Operations Responder',
    icon: '🚨',
    persona: 'read',
    skills: ['system-health-check', 'basis-job-failure-diagnosis'],
    description: 'Triages incidents: system health, failed jobs and stuck updates.',
    starters: ['Why did the nightly billing job fail on QA?'],
  }),
  agent({
    id: 'sap-data-intelligence',
    category: 'Data Intelligence',
    title: 'SAP Data Intelligence',
    icon: '📊',
    persona: 'read',
    skills: ['sap-module-landscape'],
    description: 'Explains where business data lives and how it flows between modules.',
    starters: ['Where are sales order prices stored and who writes them?'],
  }),
  agent({
    id: 'fit-gap-analyst',
    category: 'Assessment',
    title: 'Fit-Gap Analyst',
    icon: '🎯',
    persona: 'read',
    skills: ['abap-clean-core-readiness', 'impact-analysis'],
    description: 'Compares requirements and systems and classifies every gap with its evidence.',
    starters: [
      'Run a fit-gap analysis between DEV and QA for the SD module.',
      'Which of these requirements does the standard already cover?',
    ],
  }),
];
