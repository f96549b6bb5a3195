/** The view's error line: the last failure's message, or nothing. */
export function ErrorLine({ message }: { message: string }) {
  if (!message) return null;
  return (
    <p className="projects-error" role="alert">
      {message}
    </p>
  );
}
