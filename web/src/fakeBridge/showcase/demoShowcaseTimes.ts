/** Fixed times of the showcase. */
export const T0 = '2026-07-07T09:00:00Z';
export const T1 = '2026-07-07T09:04:00Z';
export const T2 = '2026-07-07T09:09:00Z';
export const T3 = '2026-07-07T09:14:00Z';
