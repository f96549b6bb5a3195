// The OData service list: its count line and a switch applied to one service.
import type { ODataServiceView } from '../../api';

export function exposureCount(services: readonly ODataServiceView[]): string {
  if (services.length === 0) return 'No services indexed yet.';
  const exposed = services.filter((s) => s.exposed).length;
  return `${exposed} of ${services.length} exposed as MCP resources`;
}

export function withExposure(
  services: readonly ODataServiceView[],
  name: string,
  exposed: boolean,
): ODataServiceView[] {
  return services.map((s) => (s.technical_name === name ? { ...s, exposed } : s));
}
