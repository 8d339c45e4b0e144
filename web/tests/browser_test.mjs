// The browser tests: the site of build-web/site/ served on 127.0.0.1 and opened in one
// headless Chromium, many pages at a time. Every demo runs with key scripts typed as page
// key events; at each key wait the canvas must equal, pixel for pixel, the frame the native
// build writes headless for the same keys, and the program must end with exit code 0.
// Also: the card settings from the address, strict settings, the canvas's size and focus,
// the "save frame" download, the size budget of every .wasm, and the figures of first frame
// and key-to-frame times (reported, not asserted).
//
//   node web/tests/browser_test.mjs [--site DIR] [--native DIR] [--jobs N] [--only WORD]
//
// Chromium is the one on PATH, or GLYF_CHROMIUM. Prints one line per test and
// "N passed, N failed"; exits 1 when any failed.
import { execFile } from "node:child_process";
import { existsSync, promises as fs } from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

import { chromium } from "playwright-core";

import { serve } from "../serve.mjs";
import { decodePng, encodePng } from "./png.mjs";
import { demoScripts, pageKeyName } from "./key_scripts.mjs";

const run = promisify(execFile);
const source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");

const options = {
  site: path.join(source, "build-web/site"),
  native: path.join(source, "build"),
  jobs: Math.max(2, Math.min(6, os.cpus().length)),
  only: "",
};
for (let i = 2; i < process.argv.length; ++i) {
  const [name, value] = [process.argv[i], process.argv[i + 1]];
  if (!["--site", "--native", "--jobs", "--only"].includes(name) || value === undefined) {
    console.error(`browser_test: unknown argument ${name}`);
    process.exit(2);
  }
  options[name.slice(2)] = name === "--jobs" ? Number(value) : value;
  ++i;
}

const wasmBudgetBytes = 300 * 1000;  // the largest .wasm a page may load
const waitTimeoutMs = 15000;         // the longest a page may take to reach a state
const failures = path.join(path.dirname(options.site), "test-failures");

function findChromium() {
  if (process.env.GLYF_CHROMIUM) return process.env.GLYF_CHROMIUM;
  for (const folder of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const file = path.join(folder, name);
      if (folder && existsSync(file)) return file;
    }
  }
  return null;
}

// The frames the native build writes headless for these keys and card, as RGBA pictures.
async function nativeFrames(demo, keys, card) {
  const folder = await fs.mkdtemp(path.join(os.tmpdir(), `glyf-${demo}-`));
  try {
    await run(path.join(options.native, "bin", demo), [], {
      cwd: path.join(options.native, "run"),
      env: { ...process.env, GLYF_DISPLAY: "png", GLYF_FRAMES: folder, GLYF_CARD: card,
             GLYF_KEYS: keys.join(",") },
    });
    const names = (await fs.readdir(folder)).filter((n) => n.endsWith(".png")).sort();
    return Promise.all(names.map(async (n) => decodePng(await fs.readFile(path.join(folder, n)))));
  } finally {
    await fs.rm(folder, { recursive: true, force: true });
  }
}

// The canvas's pixels, as the page holds them.
async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < pixels.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, pixels.subarray(i, i + 0x8000));
    }
    return { width: canvas.width, height: canvas.height, data: btoa(text) };
  });
  return { width, height, rgba: new Uint8Array(Buffer.from(data, "base64")) };
}

// Why two pictures differ (null when they are equal); the page's is kept as -ACTUAL.png.
async function comparePictures(name, got, want) {
  if (got.width !== want.width || got.height !== want.height) {
    return `canvas ${got.width}x${got.height}, native frame ${want.width}x${want.height}`;
  }
  let wrong = 0, first = -1;
  for (let i = 0; i < got.rgba.length; i += 4) {
    if (got.rgba[i] !== want.rgba[i] || got.rgba[i + 1] !== want.rgba[i + 1] ||
        got.rgba[i + 2] !== want.rgba[i + 2]) {
      if (first < 0) first = i / 4;
      ++wrong;
    }
  }
  if (!wrong) return null;
  await fs.mkdir(failures, { recursive: true });
  const file = path.join(failures, `${name}-ACTUAL.png`);
  await fs.writeFile(file, encodePng(got.width, got.height, got.rgba));
  return `${wrong} pixels differ, the first at (${first % got.width}, ` +
         `${Math.floor(first / got.width)}); the canvas is in ${file}`;
}

const status = (page) => page.textContent("#status");

// The errors the page's scripts throw and nobody catches, as they come.
function watchErrors(page) {
  const errors = [];
  page.on("pageerror", (error) => errors.push(error.message));
  return errors;
}
const consoleText = (page) => page.textContent("#console");

// Waits until the status says the program waits or has ended, and returns it.
async function settledStatus(page, previous) {
  await page.waitForFunction((before) => {
    const text = document.getElementById("status").textContent;
    return text !== before && /waiting for a key \(\d+\)$| ended /.test(text);
  }, previous, { timeout: waitTimeoutMs });
  return status(page);
}

function check(condition, message) {
  if (!condition) throw new Error(message);
}

const figures = { firstFrameMs: [], keyToFrameMs: [] };

async function collectTiming(page) {
  const timing = await page.evaluate(() => Module.glyfPage.timing);
  if (timing.firstFrameMs !== null) figures.firstFrameMs.push(timing.firstFrameMs);
  figures.keyToFrameMs.push(...timing.keyToFrameMs);
}

// Types `keys` into the page of the program `demo` (settings `query`) and compares every key
// wait's canvas with the native frames of `nativeCard`; the program must then end with exit
// code 0 and write nothing.
async function framesCase(context, name, demo, keys, query, nativeCard) {
  const [want, page] = await Promise.all([
    nativeFrames(demo, keys.map(pageKeyName), nativeCard), context.newPage()]);
  const errors = watchErrors(page);
  await page.goto(`${demo}.html${query}`);
  let text = "";
  for (let i = 0; i < keys.length; ++i) {
    text = await settledStatus(page, text);
    check(text === `waiting for a key (${i + 1})`, `before key ${i + 1}: status "${text}"`);
    if (i === 0) {
      check(await page.evaluate(() => document.activeElement.id) === "screen",
            "the canvas does not have the focus");
    }
    check(i < want.length, `the native run wrote ${want.length} frames, the page waits more`);
    const difference = await comparePictures(`${name}-${i}`, await canvasPixels(page), want[i]);
    check(!difference, `key wait ${i + 1}: ${difference}`);
    await page.keyboard.press(keys[i]);
  }
  text = await settledStatus(page, text);
  check(text === `${demo} ended (exit code 0)`, `after the keys: status "${text}"`);
  check(want.length === keys.length, `the native run wrote ${want.length} frames for ` +
        `${keys.length} keys`);
  const written = await consoleText(page);
  check(written === "", `the console shows "${written.trim()}"`);
  check(!errors.length, `the page's script failed: ${errors.join("; ")}`);
  await collectTiming(page);
}

// The page with `query` ends at once with `code`, its console holding `message`.
async function endsCase(context, demo, query, code, message) {
  const page = await context.newPage();
  await page.goto(`${demo}.html${query}`);
  const text = await settledStatus(page, "");
  check(text === `${demo} ended (exit code ${code})`, `status "${text}"`);
  const written = await consoleText(page);
  check(written.includes(message), `the console shows "${written.trim()}", not "${message}"`);
}

// The canvas's backing store is the frame's size, and on the page it is the frame, its rows
// stretched by the pixel aspect, times a whole number of screen pixels: the largest that
// fits, or the scale asked for.
async function layoutCase(context, program, query, frame, wantFactor) {
  const page = await context.newPage();
  await page.setViewportSize({ width: 1600, height: 1200 });
  await page.goto(`${program}.html${query}`);
  await settledStatus(page, "");
  const size = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const box = canvas.getBoundingClientRect();
    return { width: canvas.width, height: canvas.height, ratio: window.devicePixelRatio,
             cssWidth: box.width, cssHeight: box.height,
             rendering: getComputedStyle(canvas).imageRendering };
  });
  check(size.width === frame.width && size.height === frame.height,
        `backing store ${size.width}x${size.height}`);
  const factor = size.cssWidth * size.ratio / size.width;
  check(factor === wantFactor && size.cssHeight * size.ratio === frame.viewHeight * wantFactor,
        `shown ${size.cssWidth}x${size.cssHeight} CSS pixels at ratio ${size.ratio}, not ` +
        `${wantFactor} screen pixels per pixel`);
  check(size.rendering === "pixelated", `image-rendering ${size.rendering}`);
}

// A program that polls (a bar moved on the retrace until a key waits, then a second of
// tick-count polling) animates the canvas and leaves the page responsive, then ends.
async function pollingCase(context, program) {
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(`${program}.html`);
  await page.waitForFunction((want) => document.getElementById("status").textContent === want,
                             `${path.basename(program)} running`, { timeout: waitTimeoutMs });
  await page.waitForTimeout(300);
  const before = await canvasPixels(page);
  await page.waitForTimeout(1000);
  const after = await canvasPixels(page);
  check(before.width === after.width && Buffer.compare(Buffer.from(before.rgba),
                                                       Buffer.from(after.rgba)) !== 0,
        "the canvas did not change in a second");
  await page.keyboard.press("Escape");
  // The page answers while the program polls the tick count (it would hang if frozen).
  for (let i = 0; i < 5; ++i) {
    await page.evaluate(() => document.getElementById("status").textContent);
    await page.waitForTimeout(100);
  }
  const text = await settledStatus(page, "");
  check(text === `${path.basename(program)} ended (exit code 0)`, `status "${text}"`);
  const written = await consoleText(page);
  check(written === "", `the console shows "${written.trim()}"`);
  check(!errors.length, `the page's script failed: ${errors.join("; ")}`);
}

// A drag with the left button along `path` (points in the picture's pixels, each straight
// on from the last across or down) over the page of a paint program: the page's pointer
// events, scaled back from the canvas's box, reach the mouse driver, so the canvas shows the
// stroke in the colour of the palette strip's last swatch (colour 15, the one it starts
// with) on every pixel of the path and nowhere else above the strip, but for the cursor
// the program shows where the pointer rests; Escape then ends it.
async function strokeCase(context, program, path) {
  const page = await context.newPage();
  const errors = watchErrors(page);
  await page.goto(`${program}.html`);
  await page.waitForFunction((want) => document.getElementById("status").textContent === want,
                             `${program} running`, { timeout: waitTimeoutMs });
  await page.waitForFunction(() => document.getElementById("screen").width === 320,
                             null, { timeout: waitTimeoutMs });
  const box = await page.evaluate(() => {
    const { left, top, width, height } = document.getElementById("screen")
        .getBoundingClientRect();
    return { left, top, width, height };
  });
  // The middle of a pixel on the page.
  const at = ([x, y]) => [box.left + (x + 0.5) * box.width / 320,
                          box.top + (y + 0.5) * box.height / 200];
  const pixels = [];  // every pixel of the path
  for (let i = 1; i < path.length; ++i) {
    const [[x0, y0], [x1, y1]] = [path[i - 1], path[i]];
    const steps = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0));
    for (let s = i === 1 ? 0 : 1; s <= steps; ++s) {
      pixels.push([x0 + Math.sign(x1 - x0) * s, y0 + Math.sign(y1 - y0) * s]);
    }
  }
  await page.mouse.move(...at(path[0]));
  await page.waitForTimeout(100);  // the program sees the pointer there before the press
  await page.mouse.down({ button: "left" });
  await page.waitForTimeout(100);  // the program sees the press where the stroke starts
  for (const point of path.slice(1)) {
    await page.mouse.move(...at(point), { steps: 10 });
    await page.waitForTimeout(100);  // a corner the program sees: the lines keep to the path
  }
  await page.mouse.up({ button: "left" });
  // The pointer moved off the stroke: the program shows its cursor there, drawn over the
  // picture (white inside a black outline).
  const [cursorX, cursorY] = [290, 90];
  await page.mouse.move(...at([cursorX, cursorY]), { steps: 10 });
  await page.waitForTimeout(100);
  const { width, rgba } = await canvasPixels(page);
  const colour = (x, y) => Array.from(rgba.subarray((y * width + x) * 4, (y * width + x) * 4 + 3));
  const white = colour(319, 199).join();
  const onPath = new Set(pixels.map(([x, y]) => `${x},${y}`));
  const missing = pixels.filter(([x, y]) => colour(x, y).join() !== white);
  check(!missing.length, `${missing.length} of the path's ${pixels.length} pixels are not ` +
        `colour 15 (${white}), the first at (${missing[0]})`);
  check(colour(cursorX + 1, cursorY + 2).join() === "255,255,255",
        `no cursor at (${cursorX}, ${cursorY}): ${colour(cursorX + 1, cursorY + 2)}`);
  const underCursor = (x, y) => x >= cursorX && x < cursorX + 11 && y >= cursorY &&
                                y < cursorY + 16;
  let stray = 0;
  for (let y = 0; y < 190; ++y) {
    for (let x = 0; x < 320; ++x) {
      if (!onPath.has(`${x},${y}`) && !underCursor(x, y) && colour(x, y).join() !== "0,0,0") {
        ++stray;
      }
    }
  }
  check(stray === 0, `${stray} pixels off the path are not black`);
  await page.keyboard.press("Escape");
  const text = await settledStatus(page, "");
  check(text === `${program} ended (exit code 0)`, `after Escape: status "${text}"`);
  check(!errors.length, `the page's script failed: ${errors.join("; ")}`);
}

// "save frame" downloads a PNG of exactly the canvas's pixels.
async function saveCase(context) {
  const page = await context.newPage();
  await page.goto("glyfdem3.html");
  await settledStatus(page, "");
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#save")]);
  check(/^glyfdem3-\d{3}\.png$/.test(download.suggestedFilename()),
        `download named ${download.suggestedFilename()}`);
  const saved = decodePng(await fs.readFile(await download.path()));
  const difference = await comparePictures("save-frame", await canvasPixels(page), saved);
  check(!difference, `the saved frame: ${difference}`);
}

async function wasmBudgetCase(demos) {
  for (const demo of demos) {
    const { size } = await fs.stat(path.join(options.site, `${demo}.wasm`));
    figures[demo] = size;
    check(size <= wasmBudgetBytes, `${demo}.wasm is ${size} bytes, over ${wasmBudgetBytes}`);
  }
}

async function main() {
  const executablePath = findChromium();
  if (!executablePath) {
    console.log("browser tests skipped: no chromium on PATH (scripts/bootstrap --web installs it)");
    return 0;
  }
  const demos = (await fs.readdir(options.site))
      .filter((n) => /^glyfdem\d\.wasm$/.test(n)).map((n) => n.slice(0, -5)).sort();
  check(demos.length > 0, `no demo pages in ${options.site}`);

  const tests = [];
  const add = (name, body) => tests.push({ name, body });
  add("wasm size budget", () => wasmBudgetCase(demos));
  for (const demo of demos) {
    if (demo === "glyfdem8") {  // real-time animation: its frames are not compared
      add("glyfdem8 animates and ends after Escape", (c) => pollingCase(c, demo));
      continue;
    }
    const scripts = demoScripts(demo);
    scripts.forEach((keys, i) => add(`${demo} keys ${i + 1} (${keys.join(" ")})`,
        (c, name) => framesCase(c, name, demo, keys, "", "s3")));
    add(`${demo} s3-banked shows the s3 frames`,
        (c, name) => framesCase(c, name, demo, scripts[0], "?card=s3-banked", "s3"));
    if (demo !== "glyfdem1") {
      add(`${demo} card vga`, (c) => endsCase(c, demo, "?card=vga", 0, "Error setting video mode"));
    }
  }
  add("unknown setting", (c) => endsCase(c, "glyfdem1", "?speed=3", 2, "speed"));
  add("unknown card", (c) => endsCase(c, "glyfdem1", "?card=nonesuch", 2, "nonesuch"));
  const mode101 = { width: 640, height: 480, viewHeight: 480 };
  const mode13 = { width: 320, height: 200, viewHeight: 240 };  // 5:6 pixels
  add("canvas fits the page", (c) => layoutCase(c, "glyfdem1", "", mode101, 2));
  add("canvas scale setting", (c) => layoutCase(c, "glyfdem1", "?scale=1", mode101, 1));
  const examples = (await fs.readdir(options.site))
      .filter((n) => /^example-[a-z]+\.wasm$/.test(n)).map((n) => n.slice(0, -5)).sort();
  if (examples.includes("example-hello")) {
    add("example-hello (a user's program)",
        (c, name) => framesCase(c, name, "example-hello", ["Escape"], "", "s3"));
    add("mode 13h fits the page with 5:6 pixels",
        (c) => layoutCase(c, "example-hello", "", mode13, 4));
    add("mode 13h scale setting", (c) => layoutCase(c, "example-hello", "?scale=3", mode13, 3));
  }
  if (examples.includes("example-paint")) {
    add("example-paint draws a stroke dragged with the left button",
        (c) => strokeCase(c, "example-paint", [[40, 30], [250, 30], [250, 170], [60, 170]]));
  }
  add("save frame", (c) => saveCase(c));
  add("polling programs animate and leave the page responsive",
      (c) => pollingCase(c, "tests/test-polling"));

  const selected = tests.filter((t) => t.name.includes(options.only));
  const server = await serve(options.site, 0);
  const baseURL = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync"],
  });
  let passed = 0, failed = 0;
  const queue = [...selected];
  async function worker() {
    for (let test = queue.shift(); test; test = queue.shift()) {
      const context = await browser.newContext({ baseURL, viewport: { width: 1280, height: 800 } });
      const started = Date.now();
      try {
        await test.body(context, test.name.replace(/[^a-z0-9]+/gi, "-"));
        ++passed;
        console.log(`ok   ${test.name} (${Date.now() - started} ms)`);
      } catch (error) {
        ++failed;
        console.log(`FAIL ${test.name}: ${error.message.split("\n")[0]}`);
      } finally {
        await context.close();
      }
    }
  }
  try {
    await Promise.all(Array.from({ length: options.jobs }, worker));
  } finally {
    await browser.close();
    server.close();
  }

  const median = (list) => {
    const sorted = [...list].sort((a, b) => a - b);
    return sorted.length ? sorted[Math.floor(sorted.length / 2)].toFixed(1) : "-";
  };
  const max = (list) => (list.length ? Math.max(...list).toFixed(1) : "-");
  console.log(`figures: first frame after page load ${median(figures.firstFrameMs)} ms median, ` +
              `${max(figures.firstFrameMs)} ms at most; key to new frame ` +
              `${median(figures.keyToFrameMs)} ms median, ${max(figures.keyToFrameMs)} ms at most`);
  const sizes = demos.filter((d) => figures[d]).map((d) => `${d} ${(figures[d] / 1000).toFixed(0)} KB`);
  if (sizes.length) console.log(`figures: .wasm ${sizes.join(", ")}`);
  console.log(`${passed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (error) => {
  console.error(`browser_test: ${error.stack || error}`);
  process.exit(1);
});
