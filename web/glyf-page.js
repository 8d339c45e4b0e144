// The page around a glyf program built for the browser: the canvas that shows its display,
// the console that shows what it writes, the status line, the key presses typed on the
// canvas, the pointer over it and key releases, the settings from the page's address and the "save frame" button. The program
// (machine/display/canvas_page.cpp) reaches all of it through Module.glyfPage.
"use strict";

(() => {
  const script = document.currentScript;
  const program = script.dataset.program;
  const canvas = document.getElementById("screen");
  const display = document.getElementById("display");
  const statusLine = document.getElementById("status");
  const keyHelp = document.getElementById("keys");
  const consoleText = document.getElementById("console");
  const saveButton = document.getElementById("save");
  const context = canvas.getContext("2d", { alpha: false });

  // Settings the page's address may give, as the environment gives them natively. Values
  // are read strictly by the program itself; here only their names and characters are.
  const settingNames = {
    card: "GLYF_CARD",
    scale: "GLYF_SCALE",
    keys: "GLYF_KEYS",
    memory: "GLYF_MEMORY",
    mouse: "GLYF_MOUSE",
  };
  const maxSettingLength = 4096;

  const maxQueuedKeys = 64;
  const keys = [];  // key presses not yet taken by the program
  let keyWaiter = null;
  // The pointer over the canvas and every key press and release, in order, not yet taken.
  const maxQueuedInput = 256;
  const input = [];

  let picture = { width: 0, height: 0, aspect: 1, scale: 0 };
  let image = null;
  let frames = 0;
  let lastKeyTime = null;

  // Measurements the tests and the README's figures read: the page's clock starts at its
  // load, so the first frame's time is the time from the page's load.
  const timing = { firstFrameMs: null, keyToFrameMs: [] };

  function write(text) {
    consoleText.textContent += text + "\n";
    consoleText.scrollTop = consoleText.scrollHeight;
  }

  function setStatus(text) {
    statusLine.textContent = text;
  }

  function setKeyHelp(text) {
    keyHelp.textContent = text;
  }

  // The environment from the address, or null (with the reason written) when it names a
  // setting that does not exist or holds characters no setting takes.
  function settingsFromAddress() {
    const environment = {};
    for (const [name, value] of new URLSearchParams(location.search)) {
      const variable = settingNames[name];
      if (!variable) {
        write(`${program}: unknown setting '${name}' in the page address (` +
              `${Object.keys(settingNames).join(", ")})`);
        return null;
      }
      if (value.length > maxSettingLength || !/^[\x20-\x7e]*$/.test(value)) {
        write(`${variable}: not a value of the setting: '${value.slice(0, 80)}'`);
        return null;
      }
      environment[variable] = value;
    }
    return environment;
  }

  // Sizes the canvas on the page: the largest whole number of screen pixels per pixel that
  // fits (or the scale asked for), rows stretched by the pixel aspect (mode 13h: 5:6),
  // centred on black. Below one whole step the picture is shrunk to fit.
  function layout() {
    if (!picture.width) return;
    const ratio = window.devicePixelRatio || 1;
    const viewWidth = picture.width;
    const viewHeight = picture.height / picture.aspect;
    let factor = picture.scale;
    if (!(factor > 0)) {
      const fit = Math.min(display.clientWidth * ratio / viewWidth,
                           display.clientHeight * ratio / viewHeight);
      factor = fit >= 1 ? Math.floor(fit) : fit;
    }
    canvas.style.width = `${Math.round(viewWidth * factor) / ratio}px`;
    canvas.style.height = `${Math.round(viewHeight * factor) / ratio}px`;
  }

  function showPicture(pixels, width, height, aspect, scale) {
    const now = performance.now();
    if (canvas.width !== width || canvas.height !== height || !image) {
      canvas.width = width;
      canvas.height = height;
      image = context.createImageData(width, height);
    }
    if (picture.width !== width || picture.height !== height || picture.aspect !== aspect ||
        picture.scale !== scale) {
      picture = { width, height, aspect, scale };
      layout();
    }
    image.data.set(pixels);
    context.putImageData(image, 0, 0);
    frames += 1;
    saveButton.disabled = false;
    if (timing.firstFrameMs === null) timing.firstFrameMs = now;
    if (lastKeyTime !== null) {
      timing.keyToFrameMs.push(now - lastKeyTime);
      lastKeyTime = null;
    }
  }

  function showNoPicture() {
    context.fillStyle = "#000";
    context.fillRect(0, 0, canvas.width, canvas.height);
  }

  function takeKey() {
    return keys.shift() || null;
  }

  function takeInput() {
    return input.shift() || null;
  }

  // Resolves once a key press or other input is there to take.
  function keyPressed() {
    if (keys.length || input.length) return Promise.resolve();
    return new Promise((resolve) => { keyWaiter = resolve; });
  }

  function wakeWaiter() {
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake();
    }
  }

  function queueInput(event) {
    if (input.length >= maxQueuedInput) return;
    input.push(event);
    wakeWaiter();
  }

  // The page's display refreshes: when the last came, and how far apart they come.
  let lastRefresh = null;
  let refreshInterval = 1000 / 60;

  function nextRefresh() {
    return new Promise((resolve) => requestAnimationFrame((time) => {
      if (lastRefresh !== null) {
        const interval = time - lastRefresh;
        if (interval > 4 && interval < 50) refreshInterval += (interval - refreshInterval) / 8;
      }
      lastRefresh = time;
      resolve();
    }));
  }

  // When the next display refresh is due, on the page's clock (as the program sees it).
  function nextRefreshAt() {
    const now = performance.now();
    if (lastRefresh === null) return now + refreshInterval;
    const passed = Math.floor((now - lastRefresh) / refreshInterval) + 1;
    return lastRefresh + passed * refreshInterval;
  }

  canvas.addEventListener("keydown", (event) => {
    if (event.isComposing) return;
    event.preventDefault();
    queueInput({ code: event.code, released: false });
    if (keys.length >= maxQueuedKeys) return;
    keys.push({
      code: event.code,
      text: [...event.key].length === 1 ? event.key : "",
      shift: event.shiftKey,
      ctrl: event.ctrlKey,
      alt: event.altKey && !event.getModifierState("AltGraph"),
      numLock: event.getModifierState("NumLock"),
    });
    lastKeyTime = performance.now();
    wakeWaiter();
  });
  canvas.addEventListener("keyup", (event) => {
    if (event.isComposing) return;
    event.preventDefault();
    queueInput({ code: event.code, released: true });
  });

  // The pointer in the picture's pixels, scaled back from the canvas's box on the page, and
  // the left, right and middle buttons held (bits 0, 1, 2, as the mouse driver has them).
  // A move right after a move replaces it; the wheel is not the mouse's.
  function pointer(event) {
    if (!picture.width) return;
    const box = canvas.getBoundingClientRect();
    if (!(box.width > 0 && box.height > 0)) return;
    const x = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    const state = {
      x: Math.min(Math.max(x, 0), canvas.width - 1),
      y: Math.min(Math.max(y, 0), canvas.height - 1),
      buttons: event.buttons & 7,
      move: event.type === "pointermove",
    };
    const last = input[input.length - 1];
    if (state.move && last && last.move && last.buttons === state.buttons) {
      input[input.length - 1] = state;
    } else {
      queueInput(state);
    }
  }
  canvas.addEventListener("pointermove", pointer);
  canvas.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    canvas.focus();
    canvas.setPointerCapture(event.pointerId);  // a drag past the canvas's edge goes on
    pointer(event);
  });
  canvas.addEventListener("pointerup", pointer);
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());
  display.addEventListener("mousedown", () => canvas.focus());
  window.addEventListener("resize", layout);

  // The frame as the canvas holds it, exactly the display's pixels, as a PNG download.
  saveButton.addEventListener("click", () => {
    canvas.toBlob((blob) => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = `${program}-${String(frames).padStart(3, "0")}.png`;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      canvas.focus();
    }, "image/png");
  });

  const environment = settingsFromAddress();
  if (!environment) {
    setStatus(`${program} ended (exit code 2)`);
    return;
  }

  window.Module = {
    thisProgram: program,
    glyfPage: { program, showPicture, showNoPicture, setStatus, setKeyHelp, takeKey, takeInput,
                keyPressed, nextRefresh, nextRefreshAt, timing },
    print: write,
    printErr: write,
    preRun: [() => { Object.assign(ENV, environment); }],
    // main is called here rather than by the runtime, so that its return after the waits
    // (which suspend it) ends the program as a return without them does.
    noInitialRun: true,
    onRuntimeInitialized: () => {
      setStatus(`${program} running`);
      let result;
      try {
        result = Module.ccall("main", "number", ["number", "number"], [0, 0], { async: true });
      } catch (error) {
        result = Promise.reject(error);
      }
      // exit() reports through onExit, then throws ExitStatus to unwind the program.
      const ended = (error) => {
        if (!(error instanceof ExitStatus)) throw error;
      };
      Promise.resolve(result).then((code) => {
        try {
          Module._exit(code);
        } catch (error) {
          ended(error);
        }
      }, ended);
    },
    onExit: (code) => setStatus(`${program} ended (exit code ${code})`),
    onAbort: (what) => {
      write(`${program}: stopped: ${what}`);
      setStatus(`${program} ended (stopped)`);
    },
  };
  setStatus(`${program} loading`);
  canvas.focus();
  const code = document.createElement("script");
  code.src = `${program}.js`;
  code.onerror = () => {
    write(`${program}: cannot load ${code.src}`);
    setStatus(`${program} ended (not loaded)`);
  };
  document.body.appendChild(code);
})();
