// The key scripts the browser tests type, as page key names (what a page's key events call
// the keys), and the native key script names of the same keys.

const nativeNames = {
  Escape: "esc", Enter: "enter", Space: "space", Tab: "tab", Backspace: "backspace",
  ArrowUp: "up", ArrowDown: "down", ArrowLeft: "left", ArrowRight: "right", Home: "home",
  End: "end", PageUp: "pgup", PageDown: "pgdn",
};

// The native script's name of a page key: "KeyA" -> "a", "Digit7" -> "7", "F10" -> "f10".
export function pageKeyName(key) {
  if (nativeNames[key]) return nativeNames[key];
  const letter = /^Key([A-Z])$/.exec(key) || /^Digit([0-9])$/.exec(key);
  if (letter) return letter[1].toLowerCase();
  if (/^F([1-9]|10)$/.test(key)) return key.toLowerCase();
  throw new Error(`no native key name for ${key}`);
}

// Two scripts for each demo: the static demos end at their one key (Escape, or an extended
// key); the scrollers scroll with plain and extended keys, then end at Escape.
export function demoScripts(demo) {
  if (demo === "glyfdem6" || demo === "glyfdem7") {
    return [["Space", "ArrowDown", "PageDown", "KeyA", "Escape"],
            ["Enter", "F10", "Digit7", "ArrowUp", "Tab", "Home", "Escape"]];
  }
  return [["Escape"], ["ArrowDown"]];
}
