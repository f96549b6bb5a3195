/** Random lowercase hexadecimal digits for the demo's new ids. */
export function randomHex(digits: number): string {
  return Array.from({ length: digits }, () => Math.floor(Math.random() * 16).toString(16)).join('');
}

/** Random base-36 characters (digits and lowercase letters) for the demo's new ids. */
export function randomBase36(length: number): string {
  return Array.from({ length }, () => Math.floor(Math.random() * 36).toString(36)).join('');
}
