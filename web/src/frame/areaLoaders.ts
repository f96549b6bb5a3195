// The loaders of every area the frame draws after its start: one per area, shared by the view
// rows and the dialogs around them, so that an area has one load state however many use it (the
// areas of one chunk share the chunk's).
import { areaPart, lazyArea, type LazyArea } from '../ui';

// The chat view's area is loaded as soon as the frame starts: the chat view shows once the chat
// tree has come from the engine, and its chunk arrives beside that. Every other area comes with
// the later areas' chunk, on first use or prefetched once the page is idle.
export const conversationArea = lazyArea(() => import('./conversation'));

const laterAreas = lazyArea(() => import('./laterAreas'));

/** One area of the later areas' chunk: the part of it that `pick` takes, loaded with the chunk. */
export function laterArea<M>(pick: (areas: typeof import('./laterAreas')) => M): LazyArea<M> {
  return areaPart(laterAreas, pick);
}

export const accountArea = laterArea((areas) => areas.account);
export const catalogArea = laterArea((areas) => areas.catalog);
export const connectorsArea = laterArea((areas) => areas.connectors);
export const dashboardsArea = laterArea((areas) => areas.dashboards);
export const devtoolsArea = laterArea((areas) => areas.devtools);
export const flowsArea = laterArea((areas) => areas.flows);
export const invoiceDeskArea = laterArea((areas) => areas.invoiceDesk);
export const legalArea = laterArea((areas) => areas.legal);
export const mindArea = laterArea((areas) => areas.mind);
export const paletteArea = laterArea((areas) => areas.palette);
export const projectsArea = laterArea((areas) => areas.projects);
export const runsArea = laterArea((areas) => areas.runs);
export const sapArea = laterArea((areas) => areas.sap);
export const statusPopoverArea = laterArea((areas) => areas.statusPopover);
export const supportArea = laterArea((areas) => areas.support);
export const turnsArea = laterArea((areas) => areas.turns);
export const updaterArea = laterArea((areas) => areas.updater);
