// Where a view may use an operation of the engine client, told by the client's type, not by the
// names in the code: an operation is a property of an interface of src/api/ reached on a value of
// that type, whether it is called on the client, on `ctx.client`, taken apart from it, passed on
// or reached by brackets. A write may be used only as the task of a save
// (`saves.run({ failure, task })`). A read (an operation answering a promise) is not made by an
// effect, nor by a function an effect calls (a callback, a helper, a `Promise.all` in either): an
// effect's read goes through `useEngineRead`, which orders its answers and shows its failure.

const CLIENT_FILES = /[\\/]src[\\/]api[\\/]/;

function isSaveTask(node) {
  return (
    node.type === 'Property' &&
    !node.computed &&
    node.key.type === 'Identifier' &&
    node.key.name === 'task' &&
    node.parent.type === 'ObjectExpression' &&
    node.parent.properties.some((p) => p.type === 'Property' && p.key.type === 'Identifier' && p.key.name === 'failure')
  );
}

/** Whether the node sits in a save's task. */
function inSaveTask(node) {
  for (let at = node.parent; at; at = at.parent) if (isSaveTask(at)) return true;
  return false;
}

const EFFECTS = new Set(['useEffect', 'useLayoutEffect']);

function isEffectCallback(node) {
  const call = node.parent;
  return (
    (node.type === 'ArrowFunctionExpression' || node.type === 'FunctionExpression') &&
    call?.type === 'CallExpression' &&
    call.arguments[0] === node &&
    ((call.callee.type === 'Identifier' && EFFECTS.has(call.callee.name)) ||
      (call.callee.type === 'MemberExpression' && EFFECTS.has(call.callee.property.name)))
  );
}

function inEffect(node) {
  for (let at = node.parent; at; at = at.parent) if (isEffectCallback(at)) return true;
  return false;
}

/** The variable a function is bound to: `const f = () => …`, `const f = useCallback(() => …)`, `function f`. */
function boundName(fn) {
  if (fn.type === 'FunctionDeclaration') return fn.id;
  let at = fn.parent;
  if (at?.type === 'CallExpression' && at.callee.type === 'Identifier' && at.callee.name === 'useCallback')
    at = at.parent;
  return at?.type === 'VariableDeclarator' && at.id.type === 'Identifier' ? at.id : null;
}

/** Whether an effect runs the node: it sits in an effect, or in a function an effect calls (two steps deep). */
function runByEffect(node, scopeManager, depth = 0) {
  if (inEffect(node)) return true;
  if (depth > 2) return false;
  for (let at = node.parent; at; at = at.parent) {
    if (!at.type.includes('Function')) continue;
    const id = boundName(at);
    if (!id) continue;
    const variable = scopeManager.getDeclaredVariables(id.parent.type === 'VariableDeclarator' ? id.parent : at)[0];
    if (
      variable?.references.some((ref) => ref.identifier !== id && runByEffect(ref.identifier, scopeManager, depth + 1))
    )
      return true;
  }
  return false;
}

export const engineCalls = {
  meta: {
    type: 'problem',
    schema: [
      {
        type: 'object',
        properties: { writes: { type: 'array', items: { type: 'string' } }, reads: { type: 'boolean' } },
        additionalProperties: false,
      },
    ],
    messages: {
      write: 'Write through the save runner: useSaves().run({ failure, task }) (ui/saves.tsx).',
      read: 'Read from the engine through useEngineRead (ui/useEngineRead.ts).',
    },
  },
  create(context) {
    const { writes = [], reads = false } = context.options[0] ?? {};
    const services = context.sourceCode.parserServices;
    if (!services?.program) return {};
    const checker = services.program.getTypeChecker();
    const writeNames = new Set(writes);

    /** 'write', 'read' or null for the property `name` of the value `object`. */
    function operation(object, name) {
      const tsNode = services.esTreeNodeToTSNodeMap.get(object);
      if (!tsNode) return null;
      const type = checker.getApparentType(checker.getTypeAtLocation(tsNode));
      const property = checker.getPropertyOfType(type, name);
      const declaration = property?.declarations?.[0];
      if (!declaration || !CLIENT_FILES.test(declaration.getSourceFile().fileName)) return null;
      if (writeNames.has(name)) return 'write';
      if (!reads) return null;
      const signatures = checker.getTypeOfSymbolAtLocation(property, tsNode).getCallSignatures();
      const answersPromise = signatures.some((s) => s.getReturnType().getSymbol()?.getName() === 'Promise');
      return answersPromise ? 'read' : null;
    }

    function check(node, object, name) {
      if (typeof name !== 'string') return;
      const kind = operation(object, name);
      if (kind === 'write' && !inSaveTask(node)) context.report({ node, messageId: kind });
      if (kind === 'read' && !inSaveTask(node) && runByEffect(node, context.sourceCode.scopeManager)) {
        context.report({ node, messageId: kind });
      }
    }

    return {
      MemberExpression(node) {
        const name = node.computed
          ? node.property.type === 'Literal'
            ? node.property.value
            : undefined
          : node.property.name;
        check(node, node.object, name);
      },
      VariableDeclarator(node) {
        if (node.id.type !== 'ObjectPattern' || !node.init) return;
        for (const property of node.id.properties) {
          if (property.type !== 'Property') continue;
          const name = property.computed
            ? property.key.type === 'Literal'
              ? property.key.value
              : undefined
            : property.key.name;
          check(property, node.init, name);
        }
      },
    };
  },
};
