import { isNetworkFailure } from '../api';

/**
 * Calls `fn` until it succeeds. While the engine has not bound its port yet the request never
 * reaches it: such transport failures are retried `delayMs` apart, up to `attempts` in all (the
 * defaults cover about 18 seconds of a cold start). Any answer of the engine, an HTTP error
 * included, ends the loop at once.
 */
export async function retryWhileConnecting<T>(fn: () => Promise<T>, attempts = 60, delayMs = 300): Promise<T> {
  for (let attempt = 1; ; attempt += 1) {
    try {
      return await fn();
    } catch (err) {
      if (!isNetworkFailure(err) || attempt >= attempts) throw err;
      await new Promise<void>((resolve) => setTimeout(resolve, delayMs));
    }
  }
}
