// Saves the engine's redacted SAP login log and diagnostics: the one file that explains a failed logon.
import { useRef, useState } from 'react';
import { type Client, messageOf } from '../../api';
import { formatLoginLogText, loginLogFileName } from '../model/loginLog';
import { downloadTextFile } from './downloadTextFile';

export interface LoginLogDownloadButtonProps {
  client: Pick<Client, 'getLoginLog'>;
  systemId?: string;
  label?: string;
}

export function LoginLogDownloadButton({
  client,
  systemId,
  label = 'Download login log',
}: LoginLogDownloadButtonProps) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const busyRef = useRef(false);

  const download = async () => {
    if (busyRef.current) return;
    busyRef.current = true;
    setBusy(true);
    setError(null);
    try {
      const summary = await client.getLoginLog();
      downloadTextFile(loginLogFileName(systemId), formatLoginLogText(summary));
    } catch (err) {
      setError(messageOf(err, 'download failed'));
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  };

  return (
    <div className="login-log-download">
      <button type="button" className="btn btn-secondary" disabled={busy} onClick={() => void download()}>
        {busy ? 'Preparing…' : label}
      </button>
      {error ? (
        <p className="sap-alert" role="alert">
          {error}
        </p>
      ) : null}
    </div>
  );
}
