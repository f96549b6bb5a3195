// The chat view's chunk: the conversation area and the engine surfaces it calls, so that the view
// is drawn only once both are there, and a failed load of either is offered again in its place.
export * from '../conversation';
export * as laterSurfaces from '../api/laterSurfaces';
