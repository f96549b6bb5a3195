import { createRoot } from 'react-dom/client';

function Placeholder() {
  return <main>orvia</main>;
}

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(<Placeholder />);
  document.getElementById('orvia-boot-fallback')?.remove();
}
