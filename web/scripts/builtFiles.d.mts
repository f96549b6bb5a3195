export const dist: string;
export function initialFiles(): Set<string>;
export function laterChunks(): string[];
