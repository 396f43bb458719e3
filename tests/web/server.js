// A static file server on the loopback for the browser tests: the page needs HTTP (the wasm is
// fetched and compiled as it streams in, which a file:// URL refuses), and the right MIME type.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.script': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// The file a request names under one of the mounted folders, or null when it names none: a
// request never reaches outside its folder, whatever dots or escapes its path holds.
export function resolve(mounts, urlPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const prefix = Object.keys(mounts)
    .filter((p) => decoded.startsWith(p))
    .sort((a, b) => b.length - a.length)[0];
  if (prefix === undefined) return null;
  const root = path.resolve(mounts[prefix]);
  const file = path.resolve(root, '.' + path.sep + decoded.slice(prefix.length));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

// mounts: URL prefix -> folder; texts: URL path -> generated text (a script written by a test).
export function serve(mounts, texts = {}) {
  const server = http.createServer((request, response) => {
    const urlPath = new URL(request.url, 'http://localhost').pathname;
    const send = (status, type, body) => {
      response.writeHead(status, { 'Content-Type': type, 'Cache-Control': 'no-store' });
      response.end(request.method === 'HEAD' ? undefined : body);
    };
    if (request.method !== 'GET' && request.method !== 'HEAD')
      return send(405, 'text/plain', 'method not allowed\n');
    if (urlPath in texts) return send(200, types['.script'], texts[urlPath]);
    const file = resolve(mounts, urlPath);
    // The browser asks for an icon no page names; its 404 would read as the page's error.
    if (urlPath === '/favicon.ico' && !(file && fs.existsSync(file))) return send(204, 'image/x-icon', '');
    if (!file) return send(404, 'text/plain', 'not found\n');
    fs.readFile(file, (error, body) => {
      if (error) return send(404, 'text/plain', 'not found\n');
      send(200, types[path.extname(file)] ?? 'application/octet-stream', body);
    });
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    // Port 0: parallel runs of the suite each get a free port of their own.
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      done({ url: `http://127.0.0.1:${port}`, close: () => new Promise((c) => server.close(c)) });
    });
  });
}
