// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { reportWrapperPage } from './reportWrapper';

describe('reportWrapperPage', () => {
  it.each([
    ['a plain report', '<h1>Q3</h1>', 'Q3'],
    [
      'a report that tries to leave its frame',
      '"></iframe><script>opener.x=1</script><iframe srcdoc="',
      '</title><script>x()</script>',
    ],
    ['quotes, ampersands and entities', `it's "&amp;" & <b>`, 'A & "B"'],
  ])('%s: the body holds one sandboxed frame with the report exactly', (_name, html, title) => {
    const page = new DOMParser().parseFromString(reportWrapperPage(html, title), 'text/html');
    expect(page.querySelectorAll('script')).toHaveLength(0);
    expect(page.title).toBe(title);
    const body = [...page.body.children];
    expect(body.map((element) => element.tagName)).toEqual(['IFRAME']);
    const frame = body[0] as HTMLIFrameElement;
    expect(frame.getAttribute('sandbox')).toBe('allow-scripts allow-popups');
    expect(frame.getAttribute('referrerpolicy')).toBe('no-referrer');
    expect(frame.getAttribute('srcdoc')).toBe(html);
    expect(frame.getAttribute('title')).toBe(title);
  });
});
