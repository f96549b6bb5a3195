// A test states the times, limits and counts it checks as numbers. One that imports the code's own
// constant passes whatever the constant becomes, so it pins nothing. The rule looks at what the
// imported name holds (a number, or arithmetic of numbers, in the module that declares it,
// through re-exports), not at how it is spelled.
import { existsSync, readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import ts from 'typescript';

const EXTENSIONS = ['.ts', '.tsx', '/index.ts', '/index.tsx'];
/** Test equipment may hand its own numbers to tests. */
const TEST_EQUIPMENT = /(\.test\.tsx?$|\/testing\/|\/e2e\/support\/)/;

function resolveModule(fromFile, source) {
  if (!source.startsWith('.')) return undefined;
  const base = resolve(dirname(fromFile), source);
  if (/\.tsx?$/.test(base) && existsSync(base)) return base;
  for (const ext of EXTENSIONS) if (existsSync(base + ext)) return base + ext;
  return undefined;
}

function isFixedNumber(node) {
  if (ts.isNumericLiteral(node)) return true;
  if (ts.isParenthesizedExpression(node)) return isFixedNumber(node.expression);
  if (ts.isPrefixUnaryExpression(node)) return isFixedNumber(node.operand);
  if (ts.isBinaryExpression(node)) return isFixedNumber(node.left) && isFixedNumber(node.right);
  if (ts.isAsExpression(node) || ts.isSatisfiesExpression(node)) return isFixedNumber(node.expression);
  return false;
}

const parsed = new Map();
function sourceOf(file) {
  if (!parsed.has(file)) {
    parsed.set(file, ts.createSourceFile(file, readFileSync(file, 'utf8'), ts.ScriptTarget.Latest, true));
  }
  return parsed.get(file);
}

/** The module and name that `local`, imported by `file`, comes from. */
function importedBinding(file, local) {
  for (const statement of sourceOf(file).statements) {
    if (!ts.isImportDeclaration(statement)) continue;
    const bindings = statement.importClause?.namedBindings;
    if (!bindings || !ts.isNamedImports(bindings)) continue;
    const element = bindings.elements.find((e) => e.name.text === local);
    const target = element && resolveModule(file, statement.moduleSpecifier.text);
    if (target) return { file: target, name: (element.propertyName ?? element.name).text };
  }
  return undefined;
}

/** True when `name`, exported by `file`, is a number fixed in the code. */
function exportsFixedNumber(file, name, seen = new Set()) {
  const key = `${file}#${name}`;
  if (seen.has(key)) return false;
  seen.add(key);
  for (const statement of sourceOf(file).statements) {
    if (ts.isVariableStatement(statement)) {
      const exported = statement.modifiers?.some((m) => m.kind === ts.SyntaxKind.ExportKeyword);
      const constant = (statement.declarationList.flags & ts.NodeFlags.Const) !== 0;
      if (!exported || !constant) continue;
      for (const declaration of statement.declarationList.declarations) {
        if (ts.isIdentifier(declaration.name) && declaration.name.text === name) {
          return declaration.initializer !== undefined && isFixedNumber(declaration.initializer);
        }
      }
    } else if (ts.isExportDeclaration(statement) && !statement.moduleSpecifier) {
      // export { NAME }: a binding this module imported and hands on.
      const clause = statement.exportClause;
      const element =
        clause && ts.isNamedExports(clause) ? clause.elements.find((e) => e.name.text === name) : undefined;
      const imported = element && importedBinding(file, (element.propertyName ?? element.name).text);
      if (imported && exportsFixedNumber(imported.file, imported.name, seen)) return true;
    } else if (ts.isExportDeclaration(statement) && statement.moduleSpecifier) {
      const target = resolveModule(file, statement.moduleSpecifier.text);
      if (!target) continue;
      const clause = statement.exportClause;
      if (!clause) {
        if (exportsFixedNumber(target, name, seen)) return true;
      } else if (ts.isNamedExports(clause)) {
        const element = clause.elements.find((e) => e.name.text === name);
        if (element) return exportsFixedNumber(target, (element.propertyName ?? element.name).text, seen);
      }
    }
  }
  return false;
}

export const fixedNumberImports = {
  meta: {
    type: 'problem',
    messages: {
      fixed: "{{name}} is the code's own number: state the value the test checks as a number.",
    },
    schema: [],
  },
  create(context) {
    const file = context.filename;
    return {
      ImportDeclaration(node) {
        if (node.importKind === 'type') return;
        const target = resolveModule(file, String(node.source.value));
        if (!target || TEST_EQUIPMENT.test(target)) return;
        for (const specifier of node.specifiers) {
          if (specifier.type === 'ImportSpecifier' && specifier.importKind !== 'type') {
            const name = specifier.imported.type === 'Identifier' ? specifier.imported.name : specifier.imported.value;
            if (exportsFixedNumber(target, name))
              context.report({ node: specifier, messageId: 'fixed', data: { name } });
          } else if (specifier.type === 'ImportNamespaceSpecifier') {
            const [variable] = context.sourceCode.getDeclaredVariables(specifier);
            for (const reference of variable?.references ?? []) {
              const member = reference.identifier.parent;
              if (member?.type !== 'MemberExpression' || member.object !== reference.identifier) continue;
              const name = member.computed
                ? member.property.type === 'Literal'
                  ? String(member.property.value)
                  : undefined
                : member.property.name;
              if (name && exportsFixedNumber(target, name))
                context.report({ node: member, messageId: 'fixed', data: { name } });
            }
          }
        }
      },
    };
  },
};
