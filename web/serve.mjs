// Serves a folder of static files on 127.0.0.1 (the site of build-web/site/): GET and HEAD
// only, paths kept inside the folder, a content type for each kind of file the site has.
//   node web/serve.mjs FOLDER [--port N]     (port 0: any free one; the address is printed)
import { createReadStream, promises as fs } from "node:fs";
import { createServer } from "node:http";
import path from "node:path";
import { pathToFileURL } from "node:url";

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".json": "application/json",
  ".txt": "text/plain; charset=utf-8",
};

// The file a request names inside `root`, or null when the path leaves it or is malformed.
function fileOf(root, url) {
  let pathname;
  try {
    pathname = decodeURIComponent(new URL(url, "http://localhost").pathname);
  } catch {
    return null;
  }
  if (pathname.includes("\0")) return null;
  if (pathname.endsWith("/")) pathname += "index.html";
  const file = path.resolve(root, "." + path.posix.normalize(pathname));
  return file === root || file.startsWith(root + path.sep) ? file : null;
}

// Starts serving `folder`; resolves to the server once it listens (server.address().port).
export function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = createServer(async (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      response.writeHead(405, { Allow: "GET, HEAD" }).end();
      return;
    }
    const file = fileOf(root, request.url);
    let stat = null;
    if (file) stat = await fs.stat(file).catch(() => null);
    if (!stat || !stat.isFile()) {
      response.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
      return;
    }
    response.writeHead(200, {
      "Content-Type": types[path.extname(file)] || "application/octet-stream",
      "Content-Length": stat.size,
      "Cache-Control": "no-cache",
    });
    if (request.method === "HEAD") response.end();
    else createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const args = process.argv.slice(2);
  let port = 8080;
  let folder = null;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port" && i + 1 < args.length) port = Number(args[++i]);
    else if (!folder) folder = args[i];
    else folder = undefined;
  }
  if (!folder || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node web/serve.mjs FOLDER [--port N]");
    process.exit(2);
  }
  serve(folder, port).then(
    (server) => console.log(`serving ${folder} on http://127.0.0.1:${server.address().port}/`),
    (error) => {
      console.error(`serve: ${error.message}`);
      process.exit(1);
    });
}
