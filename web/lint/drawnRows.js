// Rows of a list the engine answered are drawn through the one long-list helper (ui/drawnRows.tsx):
// a screenful at once and the rest a batch per frame. Told by the list's type, not its name: a
// `.map` whose rows become the children of an element, over a list whose items have a field an
// engine answer declares (a type of src/api/), is refused unless the list is `drawnSlice`'s. A
// list the program bounds (`rows.slice(from, to)`, an option list) is left alone; one bounded
// otherwise (a page of a paged table, a turn's few parts) says why where it is drawn.

const CLIENT_FILES = /[\\/]src[\\/]api[\\/]/;

/** A native option list draws its options itself, outside the page's layout. */
const OPTION_LISTS = new Set(['select', 'datalist', 'optgroup']);

/**
 * Whether the value of `node` becomes the rows of an element: `{rows.map(…)}`, through `?:` and
 * `&&`, in any element but an option list.
 */
function renderedAsRows(node) {
  let at = node;
  while (at.parent && (at.parent.type === 'ConditionalExpression' || at.parent.type === 'LogicalExpression')) {
    if (at.parent.type === 'ConditionalExpression' && at.parent.test === at) return false;
    at = at.parent;
  }
  const container = at.parent;
  if (container?.type !== 'JSXExpressionContainer') return false;
  if (container.parent?.type === 'JSXFragment') return true;
  if (container.parent?.type !== 'JSXElement') return false;
  const name = container.parent.openingElement.name;
  return !(name.type === 'JSXIdentifier' && OPTION_LISTS.has(name.name));
}

function returnsElement(fn) {
  if (fn.type !== 'ArrowFunctionExpression' && fn.type !== 'FunctionExpression') return false;
  let found = false;
  const visit = (n) => {
    if (found || !n || typeof n.type !== 'string') return;
    if (n.type === 'JSXElement' || n.type === 'JSXFragment') {
      found = true;
      return;
    }
    for (const key of Object.keys(n)) {
      if (key === 'parent') continue;
      const value = n[key];
      if (Array.isArray(value)) value.forEach(visit);
      else if (value && typeof value.type === 'string') visit(value);
    }
  };
  visit(fn.body);
  return found;
}

export const drawnRows = {
  meta: {
    type: 'problem',
    schema: [],
    messages: {
      drawn:
        'Draw the rows of an engine list through DrawnList or drawnSlice (ui/drawnRows.tsx): a screenful at a time.',
    },
  },
  create(context) {
    const services = context.sourceCode.parserServices;
    if (!services?.program) return {};
    const checker = services.program.getTypeChecker();

    /** Whether some field of the items of the list `node` is declared by an engine answer's type. */
    function holdsEngineItems(node) {
      const tsNode = services.esTreeNodeToTSNodeMap.get(node);
      if (!tsNode) return false;
      const type = checker.getTypeAtLocation(tsNode);
      if (!checker.isArrayType(type) && !checker.isTupleType(type)) return false;
      const item = checker.getTypeArguments(type)[0];
      if (!item) return false;
      const parts = item.isUnion() ? item.types : [item];
      return parts.some((part) =>
        checker
          .getPropertiesOfType(checker.getApparentType(part))
          .some((p) => p.declarations?.some((d) => CLIENT_FILES.test(d.getSourceFile().fileName))),
      );
    }

    return {
      CallExpression(node) {
        const { callee } = node;
        if (callee.type !== 'MemberExpression' || callee.computed || callee.property.name !== 'map') return;
        if (!renderedAsRows(node) || !returnsElement(node.arguments[0])) return;
        const list = callee.object;
        if (list.type === 'CallExpression' && list.callee.type === 'Identifier' && list.callee.name === 'drawnSlice')
          return;
        // `rows.slice(from, to)`: as many rows as the program chose.
        if (
          list.type === 'CallExpression' &&
          list.callee.type === 'MemberExpression' &&
          list.callee.property.name === 'slice' &&
          list.arguments.length === 2
        )
          return;
        if (holdsEngineItems(list)) context.report({ node, messageId: 'drawn' });
      },
    };
  },
};
