/** The dashboards whose save is on its way, each under a number of its own: two may share a name. */
export const SAVING_DASHBOARDS = 'dashboards:save';
let savesBegun = 0;

/** The key a new dashboard's save is kept under while it is on its way. */
export function savingDashboardKey(): string {
  savesBegun += 1;
  return `${SAVING_DASHBOARDS}/${savesBegun}`;
}
