import { useEffect, useState } from 'react';
import { getAppVersion } from '../desktop/shellBridge';

/** The program's version for the rail's footer: "dev" until the shell has answered. */
export function useAppVersion(): string {
  const [version, setVersion] = useState('dev');
  useEffect(() => {
    let live = true;
    void getAppVersion().then((v) => live && setVersion(v));
    return () => {
      live = false;
    };
  }, []);
  return version;
}
