// A failure's text is made in one place (`messageOf` of the engine client): a view that reads an
// error's message behind its own `instanceof Error` check shows another text for the same failure
// (an empty message, a rejection with plain text). The rule follows the check, not a name.

function narrowsToError(test, name) {
  if (!test) return false;
  if (test.type === 'BinaryExpression' && test.operator === 'instanceof') {
    return test.right.type === 'Identifier' && test.right.name === 'Error' && sameValue(test.left, name);
  }
  if (test.type === 'LogicalExpression') return narrowsToError(test.left, name) || narrowsToError(test.right, name);
  if (test.type === 'UnaryExpression' && test.operator === '!') return narrowsToError(test.argument, name);
  return false;
}

function sameValue(node, name) {
  return node.type === 'Identifier' && node.name === name;
}

function readsMessage(node) {
  if (node.computed) return node.property.type === 'Literal' && node.property.value === 'message';
  return node.property.type === 'Identifier' && node.property.name === 'message';
}

export const ownErrorText = {
  meta: {
    type: 'problem',
    messages: { own: "Show a failure's text through messageOf (api), not an own instanceof Error check." },
    schema: [],
  },
  create(context) {
    return {
      MemberExpression(node) {
        if (!readsMessage(node) || node.object.type !== 'Identifier') return;
        const name = node.object.name;
        for (const ancestor of context.sourceCode.getAncestors(node)) {
          const test =
            ancestor.type === 'ConditionalExpression' || ancestor.type === 'IfStatement'
              ? ancestor.test
              : ancestor.type === 'LogicalExpression'
                ? ancestor.left
                : undefined;
          if (test && test !== node && narrowsToError(test, name)) {
            context.report({ node, messageId: 'own' });
            return;
          }
        }
      },
    };
  },
};
