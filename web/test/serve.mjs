// The site over http on this machine, for the page's tests.
import { createServer } from 'node:http';
import { extname } from 'node:path';

// The site over http on this machine: `body(file)` gives a file's bytes, or
// throws for a 404. Closed however the test ends, so that a failure never keeps
// the run waiting; the open connections go first, as a server closes only once
// none is left.
export async function serve(t, body) {
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml',
    '.webmanifest': 'application/manifest+json', '.wasm': 'application/wasm', '.json': 'application/json',
    '.py': 'text/x-python', '.zip': 'application/zip' };
  const server = createServer((request, response) => {
    const path = new URL(request.url, 'http://localhost').pathname;
    const file = path === '/' ? '/index.html' : path;
    try {
      const bytes = body(file);
      response.writeHead(200, { 'content-type': types[extname(file)] ?? 'application/octet-stream',
        'cache-control': 'max-age=3600' });
      response.end(bytes);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const closeServer = () => new Promise((resolve) => {
    server.closeAllConnections();
    if (server.listening) server.close(resolve);
    else resolve();
  });
  t.after(closeServer);
  return { address: `http://127.0.0.1:${server.address().port}`, closeServer };
}
