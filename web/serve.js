// Serves the browser build's page (build/web/page) over HTTP, gzip-compressed
// for browsers that take it; the browser asks again for every file each time
// (and is told when it has not changed), so a new build is never hidden by
// its cache (keeping the game for offline play is the service worker's job). Used by
// `scripts/run --web` and by the browser tests.
//
//   node web/serve.js DIR [--host ADDRESS] [--port N] [--mount /PREFIX=DIR]...
//
// --host defaults to 127.0.0.1 (this machine only); --port 0 (the default)
// takes any free port. Prints "Serving DIR at http://HOST:PORT/" once it
// listens. A --mount serves another folder under a prefix (the tests' scripts).
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
  '.script': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

// Compressed once per file and modification time.
const compressed = new Map();
function gzipped(file, stat) {
  const key = file + ':' + stat.mtimeMs + ':' + stat.size;
  if (!compressed.has(key)) compressed.set(key, zlib.gzipSync(fs.readFileSync(file), {level: 9}));
  return compressed.get(key);
}

function serve({root, host = '127.0.0.1', port = 0, mounts = {}}) {
  const server = http.createServer((request, response) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    } catch (e) {
      response.writeHead(400).end();
      return;
    }
    let base = root;
    for (const [prefix, dir] of Object.entries(mounts)) {
      if (pathname.startsWith(prefix + '/')) {
        base = dir;
        pathname = pathname.slice(prefix.length);
        break;
      }
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.join(base, path.normalize(pathname));
    if (!file.startsWith(path.resolve(base) + path.sep) || request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(403).end();
      return;
    }
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) {
        response.writeHead(404, {'Content-Type': 'text/plain'}).end('Not found: ' + pathname + '\n');
        return;
      }
      const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
      const headers = {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        'ETag': tag,
      };
      if (request.headers['if-none-match'] === tag) {
        response.writeHead(304, headers).end();
        return;
      }
      const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
      const body = gzip ? gzipped(file, stat) : fs.readFileSync(file);
      if (gzip) headers['Content-Encoding'] = 'gzip';
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = {serve};

if (require.main === module) {
  const args = process.argv.slice(2);
  const options = {root: path.resolve(args.shift() || '.'), mounts: {}};
  for (let i = 0; i < args.length; ++i) {
    const value = args[++i];
    if (args[i - 1] === '--host') options.host = value;
    else if (args[i - 1] === '--port') options.port = Number(value);
    else if (args[i - 1] === '--mount') {
      const [prefix, dir] = value.split('=');
      options.mounts[prefix] = path.resolve(dir);
    } else {
      console.error('serve.js: unknown option ' + args[i - 1]);
      process.exit(2);
    }
  }
  serve(options).then((server) => {
    const {address, port} = server.address();
    console.log(`Serving ${options.root} at http://${address}:${port}/`);
  }, (error) => {
    console.error('serve.js: ' + error.message);
    process.exit(1);
  });
}
