// Just enough PNG for the browser tests: reading 8-bit pictures (indexed, grey, RGB, RGBA;
// not interlaced) into RGBA pixels, and writing RGBA pixels.
//
// A PNG is an 8-byte signature, then chunks: a 4-byte big-endian length, a 4-byte type, the
// data, a CRC-32 of type and data. IHDR gives width, height, bit depth, colour type and
// interlace; PLTE the palette (3 bytes an entry); IDAT chunks together hold the zlib stream
// of the rows, each row a filter byte (0 none, 1 sub, 2 up, 3 average, 4 Paeth) and then
// its bytes.
import { deflateSync, inflateSync } from "node:zlib";

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
const channelsOf = { 0: 1, 2: 3, 3: 1, 6: 4 };

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// { width, height, rgba: Uint8Array } of a PNG file's bytes; throws on what it cannot read.
export function decodePng(bytes) {
  const data = Buffer.from(bytes);
  if (!data.subarray(0, 8).equals(signature)) throw new Error("not a PNG file");
  let width = 0, height = 0, depth = 0, type = -1, interlace = 0;
  let palette = null;
  const idat = [];
  for (let at = 8; at + 8 <= data.length;) {
    const length = data.readUInt32BE(at);
    const kind = data.toString("latin1", at + 4, at + 8);
    const body = data.subarray(at + 8, at + 8 + length);
    if (body.length !== length) throw new Error("PNG chunk cut short");
    if (kind === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      type = body[9];
      interlace = body[12];
    } else if (kind === "PLTE") {
      palette = body;
    } else if (kind === "IDAT") {
      idat.push(body);
    } else if (kind === "IEND") {
      break;
    }
    at += 12 + length;
  }
  const channels = channelsOf[type];
  if (depth !== 8 || !channels || interlace !== 0) {
    throw new Error(`unsupported PNG (depth ${depth}, colour type ${type}, interlace ${interlace})`);
  }
  if (type === 3 && !palette) throw new Error("indexed PNG without a palette");
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  if (raw.length < (stride + 1) * height) throw new Error("PNG rows cut short");
  const rows = new Uint8Array(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const row = rows.subarray(y * stride, (y + 1) * stride);
    const above = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : new Uint8Array(stride);
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? row[i - channels] : 0;
      const upLeft = i >= channels ? above[i - channels] : 0;
      const predictor = filter === 0 ? 0 : filter === 1 ? left : filter === 2 ? above[i]
          : filter === 3 ? (left + above[i]) >> 1 : filter === 4 ? paeth(left, above[i], upLeft)
          : NaN;
      if (Number.isNaN(predictor)) throw new Error(`PNG row filter ${filter}`);
      row[i] = (source[i] + predictor) & 0xff;
    }
  }
  const rgba = new Uint8Array(width * height * 4);
  for (let i = 0; i < width * height; ++i) {
    const out = rgba.subarray(i * 4, i * 4 + 4);
    if (type === 3) {
      const entry = rows[i];
      if (entry * 3 + 2 >= palette.length) throw new Error("PNG index beyond its palette");
      out.set([palette[entry * 3], palette[entry * 3 + 1], palette[entry * 3 + 2], 255]);
    } else if (type === 0) {
      out.set([rows[i], rows[i], rows[i], 255]);
    } else if (type === 2) {
      out.set([rows[i * 3], rows[i * 3 + 1], rows[i * 3 + 2], 255]);
    } else {
      out.set(rows.subarray(i * 4, i * 4 + 4));
    }
  }
  return { width, height, rgba };
}

const crcTable = new Uint32Array(256).map((_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(kind, body) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(body.length, 0);
  head.write(kind, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), body])), 0);
  return Buffer.concat([head, body, crc]);
}

// The bytes of an RGBA PNG of width × height pixels.
export function encodePng(width, height, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;
  header[9] = 6;
  const raw = Buffer.alloc((width * 4 + 1) * height);
  for (let y = 0; y < height; ++y) {
    Buffer.from(rgba.buffer, rgba.byteOffset + y * width * 4, width * 4)
        .copy(raw, y * (width * 4 + 1) + 1);
  }
  return Buffer.concat([signature, chunk("IHDR", header), chunk("IDAT", deflateSync(raw)),
                        chunk("IEND", Buffer.alloc(0))]);
}
