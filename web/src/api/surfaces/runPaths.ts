// The addresses of one coding run and one build run, shared by the first and the later operations.
import { seg } from '../core/request';

export const codingRunPath = (runId: string): string => `/api/coding-runs/${seg(runId)}`;
export const buildRunPath = (runId: string): string => `/api/build-runs/${seg(runId)}`;
