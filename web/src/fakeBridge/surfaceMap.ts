import type { Client } from '../api/client';
import { createFakeBridgeSurface } from './bridgeSurface';
import { createFakeBriefs } from './briefSurface';
import { createFakeBuildRuns } from './buildRunSurface';
import { createFakeChat } from './chatSurface';
import { createFakeCodingRuns } from './codingRunSurface';
import { createFakeConnectors } from './connectorsSurface';
import { createFakeFlows } from './flowSurface';
import { createFakeInvoiceDesk } from './invoiceDeskSurface';
import { createFakeKnowledge } from './knowledgeSurface';
import { createFakeModels } from './modelsSurface';
import { createFakeProductCore } from './productSurface';
import { createFakeProjects } from './projectSurface';
import type { FakeState } from './state';
import { createFakeSupport } from './supportSurface';
import { createFakeWorkflows } from './workflowSurface';

/** All operations of the engine client over one demo state; the type checks that none is missing. */
export function createFakeSurfaces(state: FakeState): Client {
  return {
    ...createFakeBridgeSurface(state),
    ...createFakeProductCore(state),
    ...createFakeModels(state),
    ...createFakeChat(state),
    ...createFakeSupport(state),
    ...createFakeKnowledge(state),
    ...createFakeConnectors(state),
    ...createFakeProjects(state),
    ...createFakeBriefs(state),
    ...createFakeWorkflows(state.options.dashboards),
    ...createFakeInvoiceDesk(state.options.invoiceCases),
    ...createFakeFlows(state.options.flows),
    ...createFakeCodingRuns(state.options.codingRuns),
    ...createFakeBuildRuns(state),
  };
}
