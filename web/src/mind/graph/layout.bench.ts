// Preparing and laying out a 200-node, 600-link answer (the most the Graph tab asks for) against
// only parsing that answer's JSON. The drawing waits for both, so on a quiet machine they should
// stay well under a tenth of a second; the ratio to the parse keeps runs on other machines comparable.
import type { MindGraph } from '../../api';
import { benchInRounds } from '../../testing/benchRounds';
import { prepareGraph } from '../model/prepareGraph';
import { layOutGraph } from './layout';

const NODES = 200;
const LINKS = 600;
const KINDS = ['abap_object', 'config', 'concept', 'session'];

// A fixed pseudo-random graph: the same answer on every run.
let seed = 7;
const next = () => (seed = (seed * 48_271) % 2_147_483_647) / 2_147_483_647;

const answer: MindGraph = {
  nodes: Array.from({ length: NODES }, (_, i) => ({
    id: `CLAS:ZCL_OBJECT_${i}`,
    kind: KINDS[i % KINDS.length],
    name: `ZCL_OBJECT_${i}`,
    system: ['DEV', 'QA', 'PRD'][i % 3],
    heat: 1 + Math.round(next() * 15),
  })),
  links: Array.from({ length: LINKS }, (_, i) => ({
    source: `CLAS:ZCL_OBJECT_${i % NODES}`,
    target: `CLAS:ZCL_OBJECT_${Math.floor(next() * NODES)}`,
    kind: 'co_occurs',
    weight: 0.05 + next() * 9,
  })),
};
const wire = JSON.stringify(answer);

benchInRounds(
  'Mind graph, 200 nodes and 600 links',
  {
    label: 'parse, prepare and lay out',
    run: () => {
      const drawing = layOutGraph(prepareGraph(JSON.parse(wire) as MindGraph));
      if (drawing.order !== NODES) throw new Error('lost nodes');
    },
  },
  {
    label: 'JSON.parse of the answer only',
    run: () => {
      if ((JSON.parse(wire) as MindGraph).nodes.length !== NODES) throw new Error('lost nodes');
    },
  },
);
