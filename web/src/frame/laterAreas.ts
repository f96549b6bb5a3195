// Every area the frame loads on first use, except the chat view's, and the frame's status
// popover: one module, so that the build makes one chunk of them instead of one per area. A first
// use of any of them loads them all; the frame prefetches them once the page is idle anyway, and a
// chunk per area costs more in the embedded store than it saves. The engine surfaces the areas
// call come with them, so a view is drawn only once it can read, and a failed load of those is
// offered again in the view's place.
export * as account from '../account/views';
export * as catalog from '../catalog';
export * as connectors from '../connectors';
export * as dashboards from '../dashboards/views';
export * as devtools from '../devtools';
export * as statusPopover from './StatusPopover';
export * as flows from '../flows';
export * as invoiceDesk from '../invoiceDesk';
export * as laterSurfaces from '../api/laterSurfaces';
export * as legal from '../legal/views';
export * as mind from '../mind';
export * as palette from '../commands/CommandMenu';
export * as projects from '../projects/views';
export * as runs from '../runs/views';
export * as sap from '../sap/views';
export * as settings from '../settings/views';
export * as support from '../support';
export * as turns from '../turns';
export * as updater from '../updater/views';
