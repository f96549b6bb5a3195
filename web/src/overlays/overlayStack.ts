import { createContext, useContext } from 'react';

export type OverlayKind = 'modal' | 'drawer' | 'popover' | 'menu' | 'command';
export type ScrimVariant = 'none' | 'subtle' | 'strong';

/** Kinds that take the focus from the page: the application root is hidden while one is open. */
export const FOCUS_CONTEXT_KINDS: ReadonlySet<OverlayKind> = new Set(['modal', 'drawer', 'command']);

export const DEFAULT_SCRIM: Readonly<Record<OverlayKind, ScrimVariant>> = {
  modal: 'strong',
  drawer: 'subtle',
  command: 'strong',
  popover: 'none',
  menu: 'none',
};

export interface OverlayStack {
  register(kind: OverlayKind): number;
  unregister(id: number): void;
  /** True when the id is the last one registered. */
  isTopmost(id: number): boolean;
  isOpen(kind: OverlayKind): boolean;
  /** False for the stand-in used outside an OverlayProvider. */
  managed: boolean;
}

const UNMANAGED_STACK: OverlayStack = {
  register: () => -1,
  unregister: () => {},
  isTopmost: () => true,
  isOpen: () => false,
  managed: false,
};

export const OverlayStackContext = createContext<OverlayStack>(UNMANAGED_STACK);

export function useOverlayStack(): OverlayStack {
  return useContext(OverlayStackContext);
}

/** The element that holds the frame; hidden from assistive technology behind focus contexts. */
export function applicationRoot(): HTMLElement | null {
  return document.getElementById('root');
}
