// Uploading attachments and waiting for the text that recognition extracts from them.
import { type Attachment, type Client, messageOf } from '../../api';

export const OCR_RESOLVE_DEADLINE_MS = 60_000;
export const OCR_POLL_INTERVAL_MS = 1_500;

const sleep = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

/**
 * The attachment once its text is known, or without recognised text when recognition fails,
 * the question fails or 60 s pass.
 */
export async function resolveAttachmentOcr(
  client: Pick<Client, 'ocrAttachmentText'>,
  attachment: Attachment,
): Promise<Attachment> {
  if (!attachment.id || !attachment.ocrPending) return attachment;
  const started = Date.now();
  while (Date.now() - started < OCR_RESOLVE_DEADLINE_MS) {
    let answer;
    try {
      answer = await client.ocrAttachmentText(attachment.id);
    } catch {
      return { ...attachment, ocrPending: false };
    }
    if (answer.state !== 'pending') {
      const text = answer.state === 'done' && answer.text ? answer.text : attachment.text;
      return { ...attachment, ocrPending: false, text };
    }
    await sleep(OCR_POLL_INTERVAL_MS);
  }
  return { ...attachment, ocrPending: false };
}

export interface UploadOutcome {
  uploaded: Attachment[];
  /** "upload failed: " and the last failure's message; empty when every file went up. */
  error: string;
}

/** One file after another; a failed one is skipped. */
export async function uploadFiles(client: Pick<Client, 'uploadFile'>, files: readonly File[]): Promise<UploadOutcome> {
  const uploaded: Attachment[] = [];
  let error = '';
  for (const file of files) {
    try {
      uploaded.push(await client.uploadFile(file));
    } catch (err) {
      error = `upload failed: ${messageOf(err)}`;
    }
  }
  return { uploaded, error };
}
