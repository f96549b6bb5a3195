import { Markdown } from '../markdown';

export interface MessageTextProps {
  text: string;
}

/** Assistant and plan text: the safe Markdown renderer and nothing else. */
export function MessageText({ text }: MessageTextProps) {
  return <Markdown text={text} />;
}
