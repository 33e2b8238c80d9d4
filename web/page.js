// The page of VEXA in the browser: draws the frames the program hands over on the canvas, with
// the geometry of the native renderer (normalised space 0 to 32767, origin lower left, lines
// through pixel centres, each character centred in its cell on an opaque box), and hands the
// keys over as DOS codes, as the window does. The canvas's box is the page's (index.html: 4:3,
// as wide as there is room for); it is drawn at the device's pixels, the frame scaled to it.
'use strict';

const kNormalisedExtent = 32768;
const kNormalisedMax = 32767;
// The native renderer's face, which the build cuts to printable ASCII for the page (index.html).
const kFontFamily = '"DejaVu Sans Mono"';
// Keys the browser keeps for itself, and keys the page takes from it.
// - Never reach the page (the browser keeps them): Ctrl-N, Ctrl-T and Ctrl-W, with or without
//   Shift, Ctrl-F4, Ctrl-Shift-Q (Ctrl-Q in Firefox on Linux), Ctrl-Tab and Ctrl-Page Up and Down,
//   with or without Shift, and Alt-F4 (the desktop's). VEXA's Ctrl-N, Ctrl-T and Ctrl-W cannot be
//   typed in the browser.
// - Left to the browser, as on any page: Tab and Shift-Tab (the focus leaves the screen), Ctrl-C,
//   Ctrl-X, Ctrl-V and Ctrl-A (copy, cut, paste, select all; a paste types its text), F11 (full
//   screen), F12 (developer tools), Alt with a character key (menus; Alt-D the address bar), Ctrl
//   with a digit or a sign (tabs; zoom with + - 0), and the Command key's combinations on a Mac.
//   So Ctrl-C does not end VEXA in the browser: EXIT and QUIT do.
// - Taken from the browser, as VEXA uses them: F1 to F10 (help, find, reload, address bar, caret
//   browsing, menu bar), Ctrl with the other letters (Ctrl-R and Ctrl-Shift-R reload, so
//   reloading is the toolbar's; Ctrl-L, Ctrl-F, Ctrl-P, Ctrl-S), Esc (stopping a load),
//   Backspace, Space, the arrows (Alt with Left or Right is no history step), Home, End, Page Up
//   and Page Down.
const kBrowserCtrlKeys = ['a', 'c', 'v', 'x'];
// The longest line the line editor takes; a pasted line that is longer is refused whole.
const kLongestLine = 40;
// The scan codes that follow the extended-key code 0, by KeyboardEvent.key.
const kExtendedKeys = {
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80,
  PageDown: 81, Insert: 82, Delete: 83,
};
const kByteKeys = { Enter: 13, Backspace: 8, Escape: 27 };
const kTracePath = '/tmp/gsx_trace';
// Where the build packs vexa.dat: the data folder of an installation under /usr (the web preset).
const kDataPath = '/usr/share/vexa/vexa.dat';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const keyInput = document.getElementById('keys');
const terminal = document.getElementById('terminal');
// The font the frames are drawn in, loaded (or failed: then the fallback) before the first.
const fontReady = document.fonts.load(`16px ${kFontFamily}`).catch(() => []);
let windowFocused = true;
// The keys typed ahead, oldest first from keyQueueHead: a paste or a script's many keys are taken
// one by one without moving the rest each time.
let keyQueue = [];
let keyQueueHead = 0;
let keyWaiter = null;
// The program takes no key until the working directory holds the stored files.
let filesLoaded = false;
let pendingFrame = null;
// The frame last drawn, drawn again when the screen's box changes size.
let shownFrame = null;
let audio = null;

function pixelX(x, width) { return Math.floor(x * width / kNormalisedExtent); }
function pixelY(y, height) { return Math.floor((kNormalisedMax - y) * height / kNormalisedExtent); }

// The device pixels the screen's box covers as the browser lays it out, where it says (null
// before that, or where it does not): a box of a fraction of a pixel (992 x 744 CSS px less a
// little) covers one pixel fewer than the product rounded, and a canvas of one more would be
// scaled down to it, losing a whole column of the picture.
let boxPixels = null;

// The canvas's size in device pixels, and the width of a line: one pixel of the frame's raster,
// at least one device pixel.
function surfaceOf(frame) {
  const ratio = window.devicePixelRatio || 1;
  const box = canvas.getBoundingClientRect();
  let width = Math.max(1, Math.round(box.width * ratio));
  let height = Math.max(1, Math.round(box.height * ratio));
  // The browser's count, where it agrees with the box and the ratio to a pixel.
  if (boxPixels !== null && Math.abs(boxPixels[0] - width) <= 1
      && Math.abs(boxPixels[1] - height) <= 1) {
    [width, height] = boxPixels;
  }
  const line = Math.max(1, Math.round(width / frame.width));
  return { width, height, line, offset: (line % 2) / 2 };
}

function pathThrough(surface, points) {
  context.beginPath();
  for (let i = 0; i < points.length; i += 2) {
    const x = pixelX(points[i], surface.width) + surface.offset;
    const y = pixelY(points[i + 1], surface.height) + surface.offset;
    if (i === 0) context.moveTo(x, y); else context.lineTo(x, y);
  }
}

// The largest font size at which a glyph fits the cell's width and a line its height.
function chooseFont(frame, surface) {
  const kMeasureSize = 100;
  context.font = `${kMeasureSize}px ${kFontFamily}, monospace`;
  const m = context.measureText('M');
  const advance = m.width / kMeasureSize;
  const line = (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / kMeasureSize || 1.2;
  const cellWidth = frame.charWidth * surface.width / kNormalisedExtent;
  const cellHeight = frame.lineHeight * surface.height / kNormalisedExtent;
  const size = Math.min(cellWidth / advance, cellHeight / line);
  context.font = `${size}px ${kFontFamily}, monospace`;
  const descent = (m.fontBoundingBoxDescent || 20) / kMeasureSize;
  return { advance: advance * size, descent: descent * size };
}

function drawText(frame, surface, font, item) {
  const [x, y] = item[1];
  const characters = item[2];
  const n = characters.length;
  const left = pixelX(x, surface.width);
  const right = pixelX(x + n * frame.charWidth, surface.width);
  const top = pixelY(y + frame.lineHeight, surface.height) + surface.line;
  const bottom = pixelY(y, surface.height) + surface.line;
  context.fillStyle = '#000';
  context.fillRect(left, top, right - left, bottom - top);
  context.fillStyle = '#fff';
  for (let k = 0; k < n; ++k) {
    if (characters[k] === ' ') continue;
    const cellLeft = pixelX(x + k * frame.charWidth, surface.width);
    const cellRight = pixelX(x + (k + 1) * frame.charWidth, surface.width);
    const glyphLeft = (cellLeft + cellRight - font.advance) / 2;
    context.fillText(characters[k], glyphLeft, bottom - font.descent);
  }
}

// The frame of a record as the program writes it (src/platform/web/web_frame.h): its size, the
// character cell and the items, each [kind, [x, y, ...]] and for text [1, [x, y], characters].
function readFrame(record) {
  const frame = {
    width: record[0], height: record[1], charWidth: record[2], lineHeight: record[3], items: [],
  };
  let at = 5;
  for (let n = record[4]; n > 0; --n) {
    const kind = record[at];
    const points = Array.from(record.subarray(at + 2, at + 2 + 2 * record[at + 1]));
    at += 2 + points.length;
    if (kind === 1) {
      const characters = String.fromCharCode(...record.subarray(at + 1, at + 1 + record[at]));
      at += 1 + characters.length;
      frame.items.push([kind, points, characters]);
    } else {
      frame.items.push([kind, points]);
    }
  }
  return frame;
}

// The frame's text, a line for each row of it from the top, as the accessibility tree's text of
// the screen (the title pages, the summary, HELP, the labels, the message line, the prompt).
function frameText(frame) {
  const rows = new Map();
  for (const item of frame.items) {
    if (item[0] !== 1) continue;
    const y = item[1][1];
    if (!rows.has(y)) rows.set(y, []);
    rows.get(y).push([item[1][0], item[2]]);
  }
  return [...rows.keys()].sort((a, b) => b - a)
    .map((y) => rows.get(y).sort((a, b) => a[0] - b[0]).map((t) => t[1].trim()).join(' ').trim())
    .filter((line) => line !== '' && line !== '_')
    .join('\n');
}

function showText(frame) {
  const text = frameText(frame);
  const shown = document.getElementById('screen-text');
  if (shown.textContent !== text) shown.textContent = text;
}

// What the live region reads out after a statement: the new message-line texts, and a line
// for each panel plotted (platform/web/spoken_text.h).
function speak(text) {
  document.getElementById('spoken').textContent = text.trimEnd();
}

function draw(frame) {
  shownFrame = frame;
  showText(frame);
  const surface = surfaceOf(frame);
  if (canvas.width !== surface.width) canvas.width = surface.width;
  if (canvas.height !== surface.height) canvas.height = surface.height;
  context.setTransform(1, 0, 0, 1, 0, 0);
  context.fillStyle = '#000';
  context.fillRect(0, 0, surface.width, surface.height);
  context.lineWidth = surface.line;
  context.lineCap = 'square';
  context.lineJoin = 'miter';
  context.strokeStyle = '#fff';
  const font = chooseFont(frame, surface);
  for (const item of frame.items) {
    if (item[0] === 0) {
      pathThrough(surface, item[1]);
      context.strokeStyle = '#fff';
      context.stroke();
    } else if (item[0] === 2) {
      pathThrough(surface, item[1]);
      context.closePath();
      context.fillStyle = '#000';
      context.strokeStyle = '#000';
      context.fill();
      context.stroke();
    } else {
      drawText(frame, surface, font, item);
    }
  }
}

// The oldest key typed ahead, or -1 for none (or while the stored files are still loading).
// What the queue holds besides codes are actions, run when the keys before them are taken (a
// refused pasted line goes into the transcript where it stood).
function takeKey() {
  if (!filesLoaded) return -1;
  while (keyQueueHead < keyQueue.length && typeof keyQueue[keyQueueHead] === 'function') {
    keyQueue[keyQueueHead++]();
  }
  if (keyQueueHead === keyQueue.length) return -1;
  const code = keyQueue[keyQueueHead++];
  keysTaken += 1;
  if (keyQueueHead === keyQueue.length) {
    keyQueue = [];
    keyQueueHead = 0;
  }
  return code;
}

// The program's record of the keys it holds, handed over together (platform/web/web_screen.h):
// the place of the next one it reads, their count, then the keys. Its address, once known.
let heldKeys = null;

// Hands the program the keys typed ahead, as many as its record has room for, and says how many.
// They stop before an action, which runs once the program has read every key before it.
function takeKeysAhead(record, capacity) {
  heldKeys = record;
  // The program's memory does not move while it is in here (nothing here calls into it).
  const heap = Module.HEAP32;
  const keys = (record >> 2) + 2;
  let count = 0;
  while (count < capacity) {
    if (count > 0 && typeof keyQueue[keyQueueHead] === 'function') break;
    const code = takeKey();
    if (code < 0) break;
    heap[keys + count] = code;
    count += 1;
  }
  return count;
}

// The keys the program has read: those taken from the queue less those it still holds.
function keysRead() {
  if (heldKeys === null) return keysTaken;
  const heap = Module.HEAP32;
  return keysTaken - (heap[(heldKeys >> 2) + 1] - heap[heldKeys >> 2]);
}

// The keys the program holds and has not read are dropped, as the queue's are left.
function dropHeldKeys() {
  if (heldKeys === null) return;
  const heap = Module.HEAP32;
  heap[heldKeys >> 2] = heap[(heldKeys >> 2) + 1];
}

// Keys are queued a block at a time: a paste or a script hands over many at once, and a push
// of each, in code the browser has not compiled yet, costs more than the program's taking them.
const kQueuedBlock = 4096;

function deliver(codes) {
  for (let i = 0; i < codes.length; i += kQueuedBlock) {
    keyQueue.push(...(codes.length <= kQueuedBlock ? codes : codes.slice(i, i + kQueuedBlock)));
  }
  if (keyWaiter !== null && filesLoaded) {
    const code = takeKey();
    if (code < 0) return;
    const resolve = keyWaiter;
    keyWaiter = null;
    resolve(code);
  }
}

// The DOS codes of a key event, or null for a key the page leaves to the browser.
function dosCodes(event) {
  if (event.ctrlKey && kBrowserCtrlKeys.includes(event.key.toLowerCase())) return null;
  if (event.ctrlKey && /^[a-zA-Z]$/.test(event.key)) {
    return [event.key.toUpperCase().charCodeAt(0) - 64];
  }
  if (event.key in kByteKeys) return [kByteKeys[event.key]];
  if (event.key in kExtendedKeys) return [0, kExtendedKeys[event.key]];
  if (event.key.length === 1 && !event.ctrlKey && !event.metaKey && !event.altKey) {
    const code = event.key.charCodeAt(0);
    if (code >= 32 && code <= 126) return [code];
  }
  return null;
}

function onKeyDown(event) {
  const codes = dosCodes(event);
  keyDownDelivered = codes === null ? null : event.key;
  if (codes === null) return;
  event.preventDefault();
  deliver(codes);
}

// The hidden field takes the text of a phone's keyboard (which sends no usable key presses), of a
// paste, and of a desktop's input method; keydown's preventDefault keeps a key it handled from
// coming again as text. For a keyboard that sends a key press and its text anyway, no text is
// handed over while a key handed over by keydown is down.
const kInputTypeCodes = {
  insertLineBreak: [13], insertParagraph: [13], deleteContentBackward: [8],
};
let keyDownDelivered = null;
let composing = false;
// The printable part of the field's text already handed over: a word being composed (with a
// phone's suggestions) goes to VEXA as it grows and shrinks, so the field holds it until it ends.
let fieldSent = '';

function printableCodes(text) {
  const codes = [];
  for (const ch of text) {
    const code = ch.codePointAt(0);
    if (code >= 32 && code <= 126) codes.push(code);
  }
  return codes;
}

// Pasted text typed as keys: each line's characters (those VEXA cannot type dropped, as typed
// ones are), and Enter for each line end, so that pasted lines run one after another. A line
// longer than the line editor takes would run in pieces: it is refused whole, and said so.
function typePasted(text) {
  const lines = text.split(/\r\n|\r|\n/);
  lines.forEach((line, i) => {
    const codes = printableCodes(line);
    const ended = i < lines.length - 1;
    if (codes.length > kLongestLine) {
      const why = `LINE TOO LONG (${codes.length} characters; at most ${kLongestLine})`;
      deliver([() => vexaTranscript.refused(String.fromCharCode(...codes), why, keysRead())]);
      return;
    }
    deliver(ended ? [...codes, 13] : codes);
  });
}

// The keys that pass the title pages and the summary: what a link's statements and the setting
// type before anything else, once, unless a key was taken already.
const kPastStartUp = [13, 13, 13];
let keysTaken = 0;
let startPassed = false;

function passStart() {
  if (startPassed || keysTaken > 0) return;
  startPassed = true;
  deliver(kPastStartUp);
}

// A link's statements, asked for and granted: typed as pasted lines, each ended.
function runLinked(lines) {
  passStart();
  typePasted(`${lines.join('\n')}\n`);
}

// A line of the transcript typed again, and Enter; the keys go back to the screen.
function typeLine(line) {
  deliver([...printableCodes(line), 13]);
  focusKeys();
}

// The paste event types the text; the field's own insertion of it, which follows, is cancelled
// (onBeforeInput), so that the paste itself is never refused.
let pasteTyped = false;

function onPaste(event) {
  pasteTyped = true;
  // The field's insertion comes in the same task, if at all.
  setTimeout(() => { pasteTyped = false; });
  typePasted(event.clipboardData ? event.clipboardData.getData('text/plain') : '');
}

function clearField() {
  keyInput.value = '';
  fieldSent = '';
}

// Text typed, Enter and Backspace outside a composition: cancelled, so the field stays empty.
function onBeforeInput(event) {
  if (event.isComposing || event.inputType === 'insertCompositionText') return;
  // A paste: typed by its paste event already, or one that comes as input only (a phone's
  // clipboard suggestion), typed here.
  if (event.inputType === 'insertFromPaste' || /[\r\n]/.test(event.data || '')) {
    event.preventDefault();
    const transfer = event.dataTransfer;
    const typed = pasteTyped && event.inputType === 'insertFromPaste';
    if (!typed) typePasted(event.data ?? (transfer ? transfer.getData('text/plain') : ''));
    pasteTyped = false;
    return;
  }
  let codes = kInputTypeCodes[event.inputType];
  if (event.inputType === 'insertText' && event.data !== null) codes = printableCodes(event.data);
  if (codes === undefined) return;
  event.preventDefault();
  if (keyDownDelivered === null) deliver(codes);
}

// Any other change of the field (a composition, a paste): the Backspaces and characters that
// turn what was handed over into what the field holds now.
function onFieldChanged() {
  const now = String.fromCharCode(...printableCodes(keyInput.value));
  let same = 0;
  while (same < fieldSent.length && same < now.length && fieldSent[same] === now[same]) ++same;
  if (keyDownDelivered === null) {
    deliver([...new Array(fieldSent.length - same).fill(8), ...printableCodes(now.slice(same))]);
  }
  fieldSent = now;
  if (!composing) clearField();
}

function onCompositionEnd() {
  composing = false;
  onFieldChanged();
}

// Keys go to the hidden field from the start and after a click or tap on the screen; a phone
// shows its keyboard only for a focus given in a tap, so there the field is focused anew.
function focusKeys() {
  if (matchMedia('(pointer: coarse)').matches) keyInput.blur();
  keyInput.focus({ preventScroll: true });
}

// Shown around the screen and by a line under it, never on the canvas.
function showFocus() {
  const focused = windowFocused && terminal.contains(document.activeElement);
  terminal.classList.toggle('unfocused', !focused);
}

function beep() {
  try {
    audio = audio || new AudioContext();
    const oscillator = audio.createOscillator();
    const gain = audio.createGain();
    oscillator.frequency.value = 800;
    gain.gain.value = 0.1;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
    oscillator.stop(audio.currentTime + 0.1);
  } catch (e) {
    // No audio here: the bell stays silent, as a terminal's may.
  }
}

const wantsTrace = new URLSearchParams(location.search).has('trace');

var Module = {
  bells: 0,
  console: '',
  exitStatus: null,
  // The program compiled since the page's head asked for it (index.html).
  instantiateWasm: (imports, receive) => {
    vexaProgram.then((program) => WebAssembly.instantiate(program, imports)).then(receive)
      .catch((error) => console.error(`VEXA could not be loaded: ${error}`));
    return {};
  },
  // The working directory; its stored files are read once the program waits for its first key
  // (files.js).
  preInit: [() => vexaFiles.mount(Module)],
  preRun: [() => {
    if (wantsTrace) Module.ENV.GSX_TRACE = kTracePath;
  }],
  onRuntimeInitialized: () => {
    // vexa.dat is the program's, as an installed one is: nobody writes it.
    Module.FS.chmod(kDataPath, 0o444);
    Module.FS.chdir(vexaFiles.directory);
    vexaSettings.writeAssignSys(Module);
  },
  // Keys typed ahead, taken without waiting: how many were written into the record.
  vexaTypedAhead: takeKeysAhead,
  vexaNextKey: () => new Promise((resolve) => {
    vexaFiles.load();
    // A statement that wrote a file has ended by now: its files go to the store.
    vexaFiles.store();
    const code = takeKey();
    // A refusal that came after the last line VEXA took goes into the transcript now.
    vexaTranscript.show('', typeLine);
    if (code >= 0) resolve(code); else keyWaiter = resolve;
  }),
  vexaShowFrame: (record) => {
    // Frames are drawn once per animation frame, the latest only, from a copy of the record
    // (the program's memory may move or change before then).
    // Drawn once the font is there, so that the first frame has its metrics too.
    if (pendingFrame === null) {
      fontReady.then(() => requestAnimationFrame(() => {
        if (!vexaFiles.takenOver()) draw(readFrame(pendingFrame));
        pendingFrame = null;
      }));
    }
    pendingFrame = record.slice();
  },
  vexaBell: () => { Module.bells += 1; beep(); },
  vexaConsole: (text) => { Module.console += text; },
  vexaSpoken: speak,
  vexaPanel: (index, line, values) => vexaListen.panel(index, line, values),
  vexaTranscriptLines: (text) => vexaTranscript.show(text, typeLine),
  vexaStoreRename: (from, to) => vexaFiles.storeRename(from, to),
  vexaStoreNew: (name) => vexaFiles.storeNew(name),
  vexaStoreNewName: (from, to) => vexaFiles.storeNewName(from, to),
  vexaEnded: (status) => {
    vexaFiles.store();
    vexaTranscript.show('', typeLine);
    Module.exitStatus = status;
    document.getElementById('ended').style.display = 'block';
  },
  // Whether the program waits for a key it can take now.
  vexaWaiting: () => keyWaiter !== null && filesLoaded,
  vexaTrace: () => Module.FS.readFile(kTracePath, { encoding: 'utf8' }),
  vexaType: (codes) => deliver(codes),
};

canvas.addEventListener('keydown', onKeyDown);
keyInput.addEventListener('keydown', onKeyDown);
keyInput.addEventListener('keyup', () => { keyDownDelivered = null; });
keyInput.addEventListener('beforeinput', onBeforeInput);
keyInput.addEventListener('input', onFieldChanged);
keyInput.addEventListener('compositionstart', () => { composing = true; });
keyInput.addEventListener('compositionend', onCompositionEnd);
keyInput.addEventListener('paste', onPaste);
// The box changes with the window, the zoom and a phone's turn: the last frame is drawn anew, at
// the device pixels the box covers where the browser counts them (not every browser does).
const boxObserver = new ResizeObserver((entries) => {
  const pixels = entries[0].devicePixelContentBoxSize;
  boxPixels = pixels ? [pixels[0].inlineSize, pixels[0].blockSize] : null;
  if (shownFrame !== null && !vexaFiles.takenOver()) draw(shownFrame);
});
try {
  boxObserver.observe(canvas, { box: 'device-pixel-content-box' });
} catch {
  boxObserver.observe(canvas);
}
// A press on the screen would move the focus to the page itself before the click gives it back.
canvas.addEventListener('mousedown', (event) => event.preventDefault());
canvas.addEventListener('click', focusKeys);
document.getElementById('focus-hint').addEventListener('click', focusKeys);
terminal.addEventListener('focusin', showFocus);
terminal.addEventListener('focusout', showFocus);
window.addEventListener('focus', () => { windowFocused = true; showFocus(); });
window.addEventListener('blur', () => {
  windowFocused = false;
  keyDownDelivered = null;
  showFocus();
});
document.getElementById('again').addEventListener('click', () => location.reload());
// A start with new settings loads the page again, once the files are in the store.
document.getElementById('restart').addEventListener(
  'click', () => vexaFiles.afterStoring(() => location.reload()));
vexaSettings.start();
vexaFiles.start(keysRead);
// Another tab took the working directory over: this VEXA takes no more keys and writes nothing.
vexaFiles.whenTakenOver(() => {
  keyWaiter = null;
  filesLoaded = false;
  dropHeldKeys();
  document.getElementById('ended-why').textContent =
    'VEXA has ended here: it was opened in another tab, which keeps the files now.';
  document.getElementById('ended').style.display = 'block';
});
if (vexaSettings.passStart()) passStart();
vexaLinks.start(runLinked, () => vexaTranscript.typed());
vexaListen.start(speak);
vexaFiles.loaded.then(() => {
  filesLoaded = true;
  deliver([]);
  // The service worker that keeps the page for offline starts, asked for once VEXA is up so
  // that it takes nothing from the start (sw.js).
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
});
focusKeys();
showFocus();
