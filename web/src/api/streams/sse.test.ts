import { describe, expect, it } from 'vitest';
import { chunkedStream, everyCut } from '../testing/recordingFetch';
import { consumeCodingRunSSE, parseOCRFrame, parseStrictFrame, type ParsedFrame } from './sse';

async function framesOf(chunks: Array<string | Uint8Array>): Promise<ParsedFrame[]> {
  const frames: ParsedFrame[] = [];
  await consumeCodingRunSSE(chunkedStream(chunks), (event, data) => frames.push({ event, data }));
  return frames;
}

const euro = new TextEncoder().encode('data: {"t":"€"}\n\n');
const insideEuro = euro.indexOf(0xe2) + 1;

describe('frame reading', () => {
  it.each<[string, Array<string | Uint8Array>, ParsedFrame[]]>([
    ['a frame split over two chunks', ['event: a\nda', 'ta: {"n":1}\n', '\n'], [{ event: 'a', data: { n: 1 } }]],
    [
      'a character split between chunks',
      [euro.slice(0, insideEuro), euro.slice(insideEuro)],
      [{ event: 'message', data: { t: '€' } }],
    ],
    [
      'keep-alive comments pass silently',
      [': ping\n\n', 'id: 4\nretry: 10\n\n', 'data: 2\n\n'],
      [{ event: 'message', data: 2 }],
    ],
    ['data lines are joined with a line feed', ['data: [1,\ndata: 2]\n\n'], [{ event: 'message', data: [1, 2] }]],
    [
      'names and data are trimmed, the last name counts',
      ['event:  x \nevent:y\ndata:   "v"  \n\n'],
      [{ event: 'y', data: 'v' }],
    ],
    [
      'white space of any kind is trimmed off names and data',
      ['event:\u00a0x\t\ndata:\u00a0{"a":1}\u2028\n\n', 'event: y\ndata: 1 \n\n', 'data:7\n\n', 'data: \n\n'],
      [
        { event: 'x', data: { a: 1 } },
        { event: 'y', data: 1 },
        { event: 'message', data: 7 },
      ],
    ],
    [
      'a frame end split between chunks, and frames after a long one',
      ['data: 1\n', '\ndata: "', 'x'.repeat(5000), '"\n\n', 'data: 3\n\n'],
      [
        { event: 'message', data: 1 },
        { event: 'message', data: 'x'.repeat(5000) },
        { event: 'message', data: 3 },
      ],
    ],
    [
      'a long frame in many chunks, its end split between two, a character split alone',
      [
        'event: long\ndata: "',
        'x'.repeat(3000),
        new Uint8Array([0xe2]),
        new Uint8Array([0x82, 0xac]),
        'y'.repeat(3000),
        '"\n',
        '\n',
        'data: 3\n\n',
      ],
      [
        { event: 'long', data: `${'x'.repeat(3000)}€${'y'.repeat(3000)}` },
        { event: 'message', data: 3 },
      ],
    ],
    ['data that is not JSON is skipped', ['data: nope\n\ndata: true\n\n'], [{ event: 'message', data: true }]],
    ['an unterminated tail is dropped', ['data: 1\n\ndata: 2\n'], [{ event: 'message', data: 1 }]],
    ['carriage-return framing gives no events', ['event: a\r\ndata: 1\r\n\r\n'], []],
  ])('%s', async (_name, chunks, expected) => {
    expect(await framesOf(chunks)).toEqual(expected);
  });

  it('reads the same frames wherever the chunks are cut', async () => {
    const wire = [
      ': keep-alive\n\n',
      'event: a\ndata: {"t":"Grüße €"}\n\n',
      'event: a\ndata: {"t":"😀"}\n\n',
      'event: b\n\n',
      'id: 7\ndata: [1,\ndata: 2]\n\n',
      'event:  a \ndata: "x"\n\n',
      'data: not JSON\n\n',
      'data: 3\n\n',
      'data: "tail"\n',
    ].join('');
    const expected: ParsedFrame[] = [
      { event: 'a', data: { t: 'Grüße €' } },
      { event: 'a', data: { t: '😀' } },
      { event: 'message', data: [1, 2] },
      { event: 'a', data: 'x' },
      { event: 'message', data: 3 },
    ];
    for (const [cut, chunks] of everyCut(wire)) expect(await framesOf(chunks), cut).toEqual(expected);
  });

  it('hands several frames of one chunk over in order', async () => {
    expect(await framesOf(['data: 1\n\ndata: 2\n\ndata: 3\n\n'])).toEqual(
      [1, 2, 3].map((data) => ({ event: 'message', data })),
    );
  });
});

describe('the strict install frame parser', () => {
  it.each([
    ['event: progress\ndata: {"stage":"download"}', { event: 'progress', data: { stage: 'download' } }],
    ['event:progress\ndata: {}', undefined],
    ['event: progress\ndata:{}', undefined],
    ['event: progress\ndata: 1\ndata: 2', { event: 'progress', data: 1 }],
    ['event: progress', undefined],
    ['event: progress\ndata: [', undefined],
  ])('%j', (text, expected) => {
    expect(parseStrictFrame(text)).toEqual(expected);
  });

  it('differs from the general parser on a name without a blank', () => {
    expect(parseOCRFrame('event:progress\ndata: {}')).toEqual({ event: 'progress', data: {} });
  });
});
