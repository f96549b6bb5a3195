import { Overlay, type OverlayProps } from './Overlay';

export type DialogProps = Omit<OverlayProps, 'kind'>;

/** A centred modal task. */
export function Dialog(props: DialogProps) {
  return <Overlay {...props} kind="modal" />;
}
