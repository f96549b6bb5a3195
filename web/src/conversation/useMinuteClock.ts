// The time the recency groups are worked out from: the start of the current minute, a value that
// changes once a minute, so that a redraw for anything else finds the same groups and the rows
// it can leave alone. A chat moves to "Yesterday" within a minute of midnight.
import { useEffect, useState } from 'react';

const MINUTE_MS = 60_000;

const minuteOf = (time: number) => time - (time % MINUTE_MS);

export function useMinuteClock(): number {
  const [minute, setMinute] = useState(() => minuteOf(Date.now()));
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout>;
    const arm = () => {
      const now = Date.now();
      timer = setTimeout(
        () => {
          setMinute(minuteOf(Date.now()));
          arm();
        },
        minuteOf(now) + MINUTE_MS - now,
      );
    };
    arm();
    return () => clearTimeout(timer);
  }, []);
  return minute;
}
