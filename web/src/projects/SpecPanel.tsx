// The project's requirements document as Markdown, with editing, "Reveal folder", and the document and
// code blocks the assistant proposed in its last message.
import { useMemo } from 'react';
import { type Client, messageOf } from '../api';
import { Markdown, parseCodeBlocks, parseSpecBlock, type ProposedCode } from '../markdown';
import { ErrorState, Icon, LoadingState, useKeptCopies, useSaves } from '../ui';
import { isSafeRelativePath } from './model/pathGuard';
import { useProjectSpec, type ProjectSpecClient } from './useProjectSpec';
import { ErrorLine } from './ErrorLine';
import './projects.css';

export type SpecPanelClient = ProjectSpecClient & Pick<Client, 'saveProjectFile' | 'revealProject'>;

export interface SpecPanelProps {
  client: SpecPanelClient;
  projectId: string;
  /** Scanned for a spec proposal and proposed files. */
  lastAssistantText: string;
  refreshKey?: string;
}

const EMPTY_SPEC = '_No spec yet. Use chat to start drafting it._';

/** A new project starts a panel of its own: an edit never moves to another project. */
export function SpecPanel(props: SpecPanelProps) {
  return <SpecPanelBody key={props.projectId} {...props} />;
}

function SpecPanelBody({ client, projectId, lastAssistantText, refreshKey = '' }: SpecPanelProps) {
  const spec = useProjectSpec(client, projectId, refreshKey);
  const saves = useSaves();
  // The proposed files whose save is on its way, by path, also those a panel shown earlier began.
  const savingFiles = `project-files:${projectId}`;
  const fileSaves = useKeptCopies<string>(savingFiles);
  const proposal = useMemo(() => parseSpecBlock(lastAssistantText), [lastAssistantText]);
  const files = useMemo(() => parseCodeBlocks(lastAssistantText), [lastAssistantText]);

  const reveal = () => {
    client.revealProject(projectId).catch((err: unknown) => spec.setError(messageOf(err)));
  };
  const saveFile = async (file: ProposedCode) => {
    const outcome = await saves.run({
      failure: `${file.file} not saved`,
      task: () => client.saveProjectFile({ projectId, path: file.file, content: file.content }),
      keep: { key: `${savingFiles}/${file.file}`, value: file.content, whileSaving: true },
    });
    if (!outcome) return;
    if (!outcome.ok) {
      spec.setError(outcome.text);
      return;
    }
    spec.setError('');
    spec.setStatus(`Saved ${file.file}`);
  };

  return (
    <section className="spec-panel" aria-label="Specification">
      <div className="spec-bar">
        <button type="button" className="link-button" onClick={reveal}>
          <Icon name="build" size={14} /> Reveal folder
        </button>
        {spec.editing ? (
          <>
            <button type="button" className="btn btn-ghost" onClick={spec.cancel}>
              Cancel
            </button>
            <button type="button" className="btn btn-primary" onClick={() => void spec.save(spec.draft)}>
              Save
            </button>
          </>
        ) : (
          <button type="button" className="btn btn-ghost" onClick={spec.edit}>
            Edit
          </button>
        )}
      </div>
      <ErrorLine message={spec.error} />
      <p className="spec-status" role="status">
        {spec.status}
      </p>
      {proposal !== undefined && !spec.editing ? (
        <div className="spec-proposal">
          <p>The assistant proposed a spec update.</p>
          <button type="button" className="btn btn-primary" onClick={() => void spec.save(proposal)}>
            Apply to spec
          </button>
        </div>
      ) : null}
      {spec.editing ? (
        <textarea
          className="field spec-editor"
          aria-label="specification editor"
          value={spec.draft}
          onChange={(event) => spec.setDraft(event.target.value)}
        />
      ) : (
        <div className="spec-document">
          {spec.read.failed ? (
            <ErrorState
              title="Spec could not be loaded."
              detail={messageOf(spec.read.error)}
              retry={{ label: 'Try again', onClick: () => void spec.read.reload() }}
            />
          ) : null}
          {spec.content !== undefined ? (
            <Markdown text={spec.content || EMPTY_SPEC} />
          ) : spec.read.failed ? null : (
            <LoadingState />
          )}
        </div>
      )}
      {files.length > 0 ? (
        <div className="spec-files">
          <h3>Proposed files</h3>
          <ul>
            {files.map((file, index) => (
              <li key={`${index}:${file.file}`}>
                <code>{file.file}</code>
                {/* A path that could leave the project folder is listed but never written. */}
                {!isSafeRelativePath(file.file) ? null : fileSaves.get(file.file)?.saving ? (
                  <button type="button" className="link-button" disabled>
                    Saving…
                  </button>
                ) : (
                  <button type="button" className="link-button" onClick={() => void saveFile(file)}>
                    Save
                  </button>
                )}
              </li>
            ))}
          </ul>
        </div>
      ) : null}
    </section>
  );
}
