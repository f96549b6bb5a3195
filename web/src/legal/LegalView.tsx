import { useRef, useState, type KeyboardEvent } from 'react';
import { Markdown } from '../markdown';
import { PageHeader } from '../ui';
import { LEGAL_DOCUMENTS } from './documents';
import { LEGAL_EFFECTIVE_DATE, LEGAL_SECTIONS, SAP_TRADEMARK_NOTICE, type LegalSection } from './model/constants';
import './legal.css';

export interface LegalViewProps {
  initialSection?: LegalSection;
}

export function LegalView({ initialSection = 'terms' }: LegalViewProps) {
  const [section, setSection] = useState<LegalSection>(initialSection);
  const tabs = useRef(new Map<LegalSection, HTMLButtonElement>());

  // Arrow keys move between the tabs (and select them); Home and End jump to the ends.
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const at = LEGAL_SECTIONS.findIndex((tab) => tab.id === section);
    const last = LEGAL_SECTIONS.length - 1;
    const next =
      event.key === 'ArrowRight'
        ? (at + 1) % LEGAL_SECTIONS.length
        : event.key === 'ArrowLeft'
          ? (at + last) % LEGAL_SECTIONS.length
          : event.key === 'Home'
            ? 0
            : event.key === 'End'
              ? last
              : -1;
    if (next < 0) return;
    event.preventDefault();
    const id = LEGAL_SECTIONS[next].id;
    setSection(id);
    tabs.current.get(id)?.focus();
  };

  return (
    <div className="legal-view">
      <PageHeader title="Legal">
        Effective {LEGAL_EFFECTIVE_DATE}. Independent tool — not affiliated with SAP SE.
      </PageHeader>
      <p className="legal-notice">{SAP_TRADEMARK_NOTICE}</p>
      <div className="legal-tabs" role="tablist" aria-label="Legal documents" onKeyDown={onKeyDown}>
        {LEGAL_SECTIONS.map((tab) => {
          const selected = tab.id === section;
          return (
            <button
              key={tab.id}
              ref={(element) => {
                if (element) tabs.current.set(tab.id, element);
                else tabs.current.delete(tab.id);
              }}
              type="button"
              role="tab"
              id={`legal-tab-${tab.id}`}
              aria-selected={selected}
              aria-controls="legal-document"
              tabIndex={selected ? 0 : -1}
              className="legal-tab"
              onClick={() => setSection(tab.id)}
            >
              {tab.label}
            </button>
          );
        })}
      </div>
      <div
        id="legal-document"
        className="legal-document"
        role="tabpanel"
        aria-labelledby={`legal-tab-${section}`}
        tabIndex={0}
      >
        <Markdown text={LEGAL_DOCUMENTS[section]} />
      </div>
    </div>
  );
}
