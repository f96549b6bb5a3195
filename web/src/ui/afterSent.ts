/**
 * What stays in a text field once a request took `sent` from it and went out: what the user typed
 * while it was on its way. An unchanged field empties; text typed behind the sent text stays; a
 * field changed in any other way stays as it is, so that nothing typed is lost.
 */
export function afterSent(current: string, sent: string): string {
  if (current === sent) return '';
  if (sent !== '' && current.startsWith(sent)) return current.slice(sent.length).trimStart();
  return current;
}
