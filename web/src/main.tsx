// The entry only starts the boot chunk. The stylesheets arrive with that chunk, so the boot
// placeholder of index.html paints at once instead of waiting behind render-blocking links.
void import('./boot/start');
