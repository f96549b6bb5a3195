// The action phrase a user reads for a tool call: a verb from the label table (or the humanized
// tool name) and a detail picked from the call's arguments.

export interface ToolLabel {
  /** Never empty. */
  verb: string;
  detail?: string;
}

export interface ToolEntry {
  verb: string;
  /** The argument key that holds the call's object; absent: the common keys alone. */
  arg?: string;
}

// Grouped like the engine's tool catalogue: search, reads, data and code intelligence, quality,
// runtime analysis, writes, transport and system, the engine's local tools.
const TOOL_LABELS: Readonly<Record<string, ToolEntry>> = {
  SearchObject: { verb: 'Searching objects', arg: 'query' },
  GrepObjects: { verb: 'Searching code', arg: 'pattern' },
  GrepPackages: { verb: 'Searching packages', arg: 'packages' },
  GetClass: { verb: 'Reading class', arg: 'name' },
  GetProgram: { verb: 'Reading program', arg: 'name' },
  GetFunction: { verb: 'Reading function', arg: 'name' },
  GetTable: { verb: 'Reading table', arg: 'table_name' },
  GetTableContents: { verb: 'Reading table rows', arg: 'table_name' },
  GetPackage: { verb: 'Reading package', arg: 'name' },
  GetMessages: { verb: 'Reading messages', arg: 'name' },
  GetSource: { verb: 'Reading source', arg: 'name' },
  GetStructure: { verb: 'Reading structure', arg: 'name' },
  GetClassInfo: { verb: 'Reading class info', arg: 'name' },
  RunQuery: { verb: 'Running query', arg: 'sql_query' },
  FindReferences: { verb: 'Finding references', arg: 'object_uri' },
  GetCallersOf: { verb: 'Finding callers', arg: 'name' },
  GetCalleesOf: { verb: 'Finding callees', arg: 'name' },
  GetContext: { verb: 'Reading context', arg: 'name' },
  CheckBoundaries: { verb: 'Checking boundaries', arg: 'name' },
  GetAPIReleaseState: { verb: 'Checking API release state', arg: 'object_uri' },
  RunATCCheck: { verb: 'Running ATC check', arg: 'name' },
  RunUnitTests: { verb: 'Running unit tests', arg: 'name' },
  SyntaxCheck: { verb: 'Checking syntax', arg: 'name' },
  ListTraces: { verb: 'Listing traces' },
  GetTrace: { verb: 'Reading trace', arg: 'name' },
  ListSQLTraces: { verb: 'Listing SQL traces' },
  ListDumps: { verb: 'Listing dumps' },
  GetDump: { verb: 'Reading dump', arg: 'name' },
  EditSource: { verb: 'Editing source', arg: 'name' },
  WriteProgram: { verb: 'Writing program', arg: 'name' },
  WriteClass: { verb: 'Writing class', arg: 'name' },
  WriteSource: { verb: 'Writing source', arg: 'name' },
  Activate: { verb: 'Activating', arg: 'name' },
  CreateObject: { verb: 'Creating object', arg: 'name' },
  DeleteObject: { verb: 'Deleting object', arg: 'name' },
  ListTransports: { verb: 'Listing transports' },
  GetTransport: { verb: 'Reading transport', arg: 'transport' },
  GetSystemInfo: { verb: 'Reading system info' },
  GetFeatures: { verb: 'Reading features' },
  GetInactiveObjects: { verb: 'Finding inactive objects' },
  InspectObject: { verb: 'Inspecting object', arg: 'name' },
  AnalyzeChangeImpact: { verb: 'Analyzing change impact', arg: 'name' },
  ImpactTestPlan: { verb: 'Planning impact tests', arg: 'name' },
  FraudAssess: { verb: 'Assessing fraud', arg: 'case_id' },
  SAPModuleMap: { verb: 'Mapping SAP modules' },
  ComposeInsightReport: { verb: 'Composing insight report' },
  FitGapAnalyze: { verb: 'Running fit-gap analysis' },
  RememberFact: { verb: 'Remembering', arg: 'key' },
  mind_search: { verb: 'Searching memory', arg: 'query' },
};

export const TOOL_LABEL_COUNT = Object.keys(TOOL_LABELS).length;

const COMMON_KEYS = [
  'name',
  'object_name',
  'objname',
  'table_name',
  'table',
  'program',
  'class_name',
  'class',
  'function_name',
  'function_module',
  'interface_name',
  'query',
  'pattern',
  'sql_query',
  'transport',
  'uri',
  'object_uri',
  'target',
  'package',
  'case_id',
] as const;

const DETAIL_MAX = 96;

type Args = Readonly<Record<string, unknown>>;

const nonEmptyString = (value: unknown): value is string => typeof value === 'string' && value !== '';

function pickDetail(args: Args | undefined, rowKey: string | undefined): string | undefined {
  if (!args) return undefined;
  const keys = rowKey ? [rowKey, ...COMMON_KEYS] : COMMON_KEYS;
  const found = keys.map((key) => args[key]).find(nonEmptyString) ?? Object.values(args).find(nonEmptyString);
  if (found === undefined) return undefined;
  return found.length > DETAIL_MAX ? `${found.slice(0, DETAIL_MAX - 1)}…` : found;
}

function labelName(name: string, args: Args | undefined): ToolLabel {
  const entry = Object.hasOwn(TOOL_LABELS, name) ? TOOL_LABELS[name] : undefined;
  const verb = entry ? entry.verb : humanizeToolName(name);
  const detail = pickDetail(args, entry?.arg);
  return detail === undefined ? { verb } : { verb, detail };
}

const isPlainObject = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

/** The universal SAP tool's detail arguments: its target, overlaid by its params. */
function universalArgs(args: Args | undefined): Args | undefined {
  if (!args) return undefined;
  const target = args.target;
  const fromTarget = typeof target === 'string' ? { name: target } : isPlainObject(target) ? target : {};
  const params = isPlainObject(args.params) ? args.params : {};
  return { ...fromTarget, ...params };
}

export function describeToolCall(toolName: string, args?: Args): ToolLabel {
  const name = toolName.trim() || 'tool';
  if (name === 'SAP' || name.startsWith('SAP.')) {
    const action = nonEmptyString(args?.action) ? args.action : name.slice('SAP.'.length);
    if (action === '') return { verb: humanizeToolName(name) };
    return labelName(action, universalArgs(args));
  }
  return labelName(name, args);
}

const ACRONYM_MAX = 4;

export function humanizeToolName(name: string): string {
  const spaced = name
    .replace(/[_.-]+/g, ' ')
    .replace(/([A-Z]+)([A-Z][a-z])/g, '$1 $2')
    .replace(/([a-z0-9])([A-Z])/g, '$1 $2');
  const words = spaced.trim().split(/\s+/).filter(Boolean);
  if (words.length === 0) return name;
  return words
    .map((word, i) => {
      if (i === 0) return word;
      if (word.length <= ACRONYM_MAX && word === word.toUpperCase()) return word;
      return word.toLowerCase();
    })
    .join(' ');
}
