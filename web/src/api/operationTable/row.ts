// One operation as the completeness test drives it: the call with sample arguments and the
// method, path (without base and query) and body form it must produce.
export interface OperationRow {
  name: string;
  method: 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';
  path: string;
  body: 'none' | 'json' | 'multipart';
  // eslint-disable-next-line @typescript-eslint/no-explicit-any -- rows drive the real client and each surface alike
  call: (c: any) => unknown;
}
