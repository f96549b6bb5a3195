// The rail's views below the chat, in the rail's order, as the browser tests open them.
export const RAIL_VIEWS = [
  'Skills',
  'Agents',
  'Mind',
  'Projects',
  'Build',
  'Dashboards',
  'Invoice Desk',
  'Flow',
  'Connectors',
  'Settings',
  'Developer',
  'Debug',
  'Profile',
  'Legal',
] as const;
