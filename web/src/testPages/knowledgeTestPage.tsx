// The knowledge base and the document library on the showcase demo engine, with the three tabs
// that share one knowledge-base view, for their browser tests.
import '../styles';
import { useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import type { FileSettings } from '../api';
import { FakeBridgeClient } from '../fakeBridge';
import { demoSetupFromQuery } from '../fakeBridge/showcase/demoShowcaseParams';
import { DocLibView, KnowledgeBaseView, type KBTab } from '../knowledge';
import { OverlayProvider } from '../overlays';
import { applyTheme } from '../styles/themes';
import { ToastProvider } from '../ui';

const params = new URLSearchParams(window.location.search);
const client = new FakeBridgeClient(demoSetupFromQuery(params).options);
const TABS: KBTab[] = ['objects', 'customizing', 'docs'];

function KnowledgeTestPage() {
  const [settings, setSettings] = useState<FileSettings | null>(null);
  const [tab, setTab] = useState<KBTab>('objects');
  const [opened, setOpened] = useState('');
  useEffect(() => {
    void client.getSettings().then(setSettings);
  }, []);
  return (
    <OverlayProvider>
      <ToastProvider>
        <div role="tablist" aria-label="Knowledge tabs">
          {TABS.map((id) => (
            <button key={id} type="button" role="tab" aria-selected={tab === id} onClick={() => setTab(id)}>
              {id}
            </button>
          ))}
        </div>
        <output aria-label="Opened view">{opened}</output>
        {settings ? <KnowledgeBaseView client={client} settings={settings} setView={setOpened} tab={tab} /> : null}
        <DocLibView client={client} />
      </ToastProvider>
    </OverlayProvider>
  );
}

applyTheme(params.get('theme'));
const root = document.getElementById('root');
if (root) createRoot(root).render(<KnowledgeTestPage />);
