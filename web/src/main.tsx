// The entry only starts the boot chunk. The stylesheets arrive with that chunk, so the boot
// placeholder of index.html paints at once instead of waiting behind render-blocking links.
// eslint-disable-next-line no-restricted-syntax -- the page's first load: index.html's fallback offers Reload
void import('./boot/start');
