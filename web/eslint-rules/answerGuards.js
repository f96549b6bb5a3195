// A guard of its own around an answer: a variable an effect's clean-up writes (a flag set false,
// a mark bumped) that a promise's continuation reads (in a `then`/`catch`/`finally` callback, or
// after an `await`) to decide whether the answer still applies. Told by what the code does, not by
// the variable's name, and followed into a function the variable is handed to. Reads go through
// `useEngineRead`, a write's answer through the save runner: both drop an answer for a view gone.

const EFFECTS = new Set(['useEffect', 'useLayoutEffect']);
const CONTINUATIONS = new Set(['then', 'catch', 'finally']);

const isFunction = (node) =>
  node?.type === 'ArrowFunctionExpression' ||
  node?.type === 'FunctionExpression' ||
  node?.type === 'FunctionDeclaration';

function calleeName(call) {
  if (call.callee.type === 'Identifier') return call.callee.name;
  if (call.callee.type === 'MemberExpression' && !call.callee.computed) return call.callee.property.name;
  return null;
}

/** The functions an effect's callback hands back as its clean-up. */
function cleanups(effect) {
  if (effect.body.type !== 'BlockStatement') return isFunction(effect.body) ? [effect.body] : [];
  const found = [];
  const visit = (node) => {
    if (!node || typeof node.type !== 'string' || isFunction(node)) return;
    if (node.type === 'ReturnStatement' && isFunction(node.argument)) found.push(node.argument);
    for (const key of ['body', 'consequent', 'alternate', 'block', 'finalizer', 'cases']) {
      const child = node[key];
      if (Array.isArray(child)) child.forEach(visit);
      else if (child && typeof child === 'object') visit(child);
    }
  };
  visit(effect.body);
  return found;
}

/** The written name of an assignment's target: `flag` or `flag.current` (property ignored). */
function writtenIdentifier(target) {
  if (target.type === 'Identifier') return target;
  if (target.type === 'MemberExpression' && target.object.type === 'Identifier') return target.object;
  return null;
}

/** Whether the node runs once a promise settled: in a continuation's callback or after an await. */
function inContinuation(node) {
  for (let at = node; at.parent; at = at.parent) {
    const parent = at.parent;
    if (
      isFunction(at) &&
      parent.type === 'CallExpression' &&
      parent.arguments.includes(at) &&
      CONTINUATIONS.has(calleeName(parent) ?? '')
    )
      return true;
    if (isFunction(at)) return at.async && awaitsBefore(at, node);
  }
  return false;
}

/** Whether an await of the function itself (not of a nested one) comes before the node. */
function awaitsBefore(fn, node) {
  let found = false;
  const visit = (at) => {
    if (found || !at || typeof at.type !== 'string') return;
    if (at !== fn && isFunction(at)) return;
    if ((at.type === 'AwaitExpression' || (at.type === 'ForOfStatement' && at.await)) && at.range[1] <= node.range[0])
      found = true;
    for (const key of Object.keys(at)) {
      if (key === 'parent') continue;
      const child = at[key];
      if (Array.isArray(child)) child.forEach(visit);
      else if (child && typeof child === 'object' && typeof child.type === 'string') visit(child);
    }
  };
  visit(fn.body);
  return found;
}

export const answerGuards = {
  meta: {
    type: 'problem',
    schema: [],
    messages: {
      guard:
        'A guard of its own around an answer: read through useEngineRead (ui/useEngineRead.ts), write through the save runner (ui/saves.tsx).',
    },
  },
  create(context) {
    const { scopeManager } = context.sourceCode;

    function variableOf(identifier) {
      for (let scope = context.sourceCode.getScope(identifier); scope; scope = scope.upper) {
        const variable = scope.set.get(identifier.name);
        if (variable) return variable;
      }
      return null;
    }

    /** Whether the node sits in a helper (`const current = () => …`) that a continuation calls. */
    function helperCalledInContinuation(node) {
      let fn = node.parent;
      while (fn && !isFunction(fn)) fn = fn.parent;
      const declarator = fn?.parent;
      if (declarator?.type !== 'VariableDeclarator' || declarator.init !== fn) return false;
      const helper = scopeManager.getDeclaredVariables(declarator)[0];
      return (
        helper?.references.some((ref) => ref.identifier !== declarator.id && inContinuation(ref.identifier)) ?? false
      );
    }

    /** Reports the reads of `variable` made in a continuation; follows it into a function it is handed to. */
    function checkReads(variable, depth = 0) {
      for (const ref of variable.references) {
        if (ref.isWrite()) continue;
        const id = ref.identifier;
        const parent = id.parent;
        if (parent.type === 'MemberExpression' && parent.object === id) {
          const outer = parent.parent;
          const written =
            (outer.type === 'AssignmentExpression' && outer.left === parent) ||
            (outer.type === 'UpdateExpression' && outer.argument === parent);
          if (written) continue;
        }
        if (inContinuation(id) || helperCalledInContinuation(id)) {
          context.report({ node: id, messageId: 'guard' });
          continue;
        }
        if (depth > 0 || parent.type !== 'CallExpression' || !parent.arguments.includes(id)) continue;
        const index = parent.arguments.indexOf(id);
        const callee = parent.callee.type === 'Identifier' ? variableOf(parent.callee) : null;
        const definition = callee?.defs[0]?.node;
        const fn = definition?.type === 'VariableDeclarator' ? definition.init : definition;
        const param = isFunction(fn) ? fn.params[index] : undefined;
        if (param?.type !== 'Identifier') continue;
        const handed = scopeManager.getDeclaredVariables(fn).find((v) => v.name === param.name);
        if (handed) checkReads(handed, depth + 1);
      }
    }

    return {
      CallExpression(node) {
        if (!EFFECTS.has(calleeName(node) ?? '')) return;
        const effect = node.arguments[0];
        if (!isFunction(effect)) return;
        const seen = new Set();
        for (const cleanup of cleanups(effect)) {
          const visit = (at) => {
            if (!at || typeof at.type !== 'string') return;
            const target =
              at.type === 'AssignmentExpression' ? at.left : at.type === 'UpdateExpression' ? at.argument : null;
            const identifier = target && writtenIdentifier(target);
            const variable = identifier && variableOf(identifier);
            if (variable && !seen.has(variable)) {
              seen.add(variable);
              checkReads(variable);
            }
            for (const key of Object.keys(at)) {
              if (key === 'parent') continue;
              const child = at[key];
              if (Array.isArray(child)) child.forEach(visit);
              else if (child && typeof child === 'object' && typeof child.type === 'string') visit(child);
            }
          };
          visit(cleanup.body);
        }
      },
    };
  },
};
