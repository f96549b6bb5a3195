// An uploaded attachment and the text local OCR reads from it.

import * as v from '../core/schema';

export const AttachmentSchema = v.object({
  /** The upload's id. */
  id: v.optional(v.string()),
  name: v.string(),
  /** Bytes. */
  size: v.optional(v.number()),
  mime: v.optional(v.string()),
  /** Extracted text. */
  text: v.optional(v.string()),
  /** True while local OCR runs; poll ocrAttachmentText until it ends. */
  ocrPending: v.optional(v.boolean()),
});
export type Attachment = v.InferOutput<typeof AttachmentSchema>;

export const OCRTextResultSchema = v.object({
  state: v.picklist(['pending', 'done', 'failed']),
  text: v.optional(v.string()),
  source: v.optional(v.string()),
});
export type OCRTextResult = v.InferOutput<typeof OCRTextResultSchema>;
