// The page of VEXA in the browser: draws the frames the program hands over on the canvas, with
// the geometry of the native renderer (normalised space 0 to 32767, origin lower left, lines
// through pixel centres, each character centred in its cell on an opaque box), and hands the
// keys over as DOS codes, as the window does.
'use strict';

const kNormalisedExtent = 32768;
const kNormalisedMax = 32767;
// The scan codes that follow the extended-key code 0, by KeyboardEvent.key.
const kExtendedKeys = {
  F1: 59, F2: 60, F3: 61, F4: 62, F5: 63, F6: 64, F7: 65, F8: 66, F9: 67, F10: 68,
  Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77, End: 79, ArrowDown: 80,
  PageDown: 81, Insert: 82, Delete: 83,
};
const kByteKeys = { Enter: 13, Backspace: 8, Escape: 27, Tab: 9 };
const kTracePath = '/tmp/gsx_trace';
// Where the build packs vexa.dat: the data folder of an installation under /usr (the web preset).
const kDataPath = '/usr/share/vexa/vexa.dat';

const canvas = document.getElementById('screen');
const context = canvas.getContext('2d');
const keyQueue = [];
let keyWaiter = null;
let pendingFrame = null;
let audio = null;

function pixelX(x, width) { return Math.floor(x * width / kNormalisedExtent); }
function pixelY(y, height) { return Math.floor((kNormalisedMax - y) * height / kNormalisedExtent); }

function pathThrough(frame, points) {
  context.beginPath();
  for (let i = 0; i < points.length; i += 2) {
    const x = pixelX(points[i], frame.width) + 0.5;
    const y = pixelY(points[i + 1], frame.height) + 0.5;
    if (i === 0) context.moveTo(x, y); else context.lineTo(x, y);
  }
}

// The largest font size at which a glyph fits the cell's width and a line its height.
function chooseFont(frame) {
  const kMeasureSize = 100;
  context.font = `${kMeasureSize}px "DejaVu Sans Mono", monospace`;
  const m = context.measureText('M');
  const advance = m.width / kMeasureSize;
  const line = (m.fontBoundingBoxAscent + m.fontBoundingBoxDescent) / kMeasureSize || 1.2;
  const cellWidth = frame.charWidth * frame.width / kNormalisedExtent;
  const cellHeight = frame.lineHeight * frame.height / kNormalisedExtent;
  const size = Math.min(cellWidth / advance, cellHeight / line);
  context.font = `${size}px "DejaVu Sans Mono", monospace`;
  const descent = (m.fontBoundingBoxDescent || 20) / kMeasureSize;
  return { advance: advance * size, descent: descent * size };
}

function drawText(frame, font, item) {
  const [x, y] = item[1];
  const characters = item[2];
  const n = characters.length;
  const left = pixelX(x, frame.width);
  const right = pixelX(x + n * frame.charWidth, frame.width);
  const top = pixelY(y + frame.lineHeight, frame.height) + 1;
  const bottom = pixelY(y, frame.height) + 1;
  context.fillStyle = '#000';
  context.fillRect(left, top, right - left, bottom - top);
  context.fillStyle = '#fff';
  for (let k = 0; k < n; ++k) {
    if (characters[k] === ' ') continue;
    const cellLeft = pixelX(x + k * frame.charWidth, frame.width);
    const cellRight = pixelX(x + (k + 1) * frame.charWidth, frame.width);
    const glyphLeft = (cellLeft + cellRight - font.advance) / 2;
    context.fillText(characters[k], glyphLeft, bottom - font.descent);
  }
}

function draw(frame) {
  const ratio = window.devicePixelRatio || 1;
  canvas.style.width = `${frame.width}px`;
  canvas.style.height = `${frame.height}px`;
  canvas.width = Math.round(frame.width * ratio);
  canvas.height = Math.round(frame.height * ratio);
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
  context.fillStyle = '#000';
  context.fillRect(0, 0, frame.width, frame.height);
  context.lineWidth = 1;
  context.lineCap = 'square';
  context.lineJoin = 'miter';
  context.strokeStyle = '#fff';
  const font = chooseFont(frame);
  for (const item of frame.items) {
    if (item[0] === 0) {
      pathThrough(frame, item[1]);
      context.strokeStyle = '#fff';
      context.stroke();
    } else if (item[0] === 2) {
      pathThrough(frame, item[1]);
      context.closePath();
      context.fillStyle = '#000';
      context.strokeStyle = '#000';
      context.fill();
      context.stroke();
    } else {
      drawText(frame, font, item);
    }
  }
}

function deliver(codes) {
  keyQueue.push(...codes);
  if (keyWaiter !== null && keyQueue.length > 0) {
    const resolve = keyWaiter;
    keyWaiter = null;
    resolve(keyQueue.shift());
  }
}

// The DOS codes of a key event, or null for a key the page leaves to the browser.
function dosCodes(event) {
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
  if (codes === null) return;
  event.preventDefault();
  deliver(codes);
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
  preRun: [() => {
    if (wantsTrace) Module.ENV.GSX_TRACE = kTracePath;
    vexaFiles.mount(Module);
  }],
  onRuntimeInitialized: () => {
    // vexa.dat is the program's, as an installed one is: nobody writes it.
    Module.FS.chmod(kDataPath, 0o444);
    Module.FS.chdir(vexaFiles.directory);
    vexaSettings.writeAssignSys(Module);
  },
  vexaNextKey: () => new Promise((resolve) => {
    // A statement that wrote a file has ended by now: its files go to the store.
    vexaFiles.store();
    if (keyQueue.length > 0) resolve(keyQueue.shift()); else keyWaiter = resolve;
  }),
  vexaShowFrame: (json) => {
    // Frames are drawn once per animation frame, the latest only.
    if (pendingFrame === null) {
      requestAnimationFrame(() => {
        draw(pendingFrame);
        pendingFrame = null;
      });
    }
    pendingFrame = JSON.parse(json);
  },
  vexaBell: () => { Module.bells += 1; beep(); },
  vexaConsole: (text) => { Module.console += text; },
  vexaEnded: (status) => {
    vexaFiles.store();
    Module.exitStatus = status;
    document.getElementById('ended').style.display = 'block';
  },
  vexaWaiting: () => keyWaiter !== null,
  vexaTrace: () => Module.FS.readFile(kTracePath, { encoding: 'utf8' }),
  vexaType: (codes) => deliver(codes),
};

canvas.addEventListener('keydown', onKeyDown);
document.getElementById('keys').addEventListener('keydown', onKeyDown);
canvas.addEventListener('pointerdown', () => {
  canvas.focus();
  if (matchMedia('(pointer: coarse)').matches) document.getElementById('keys').focus();
});
document.getElementById('again').addEventListener('click', () => location.reload());
// A start with new settings loads the page again, once the files are in the store.
document.getElementById('restart').addEventListener(
  'click', () => vexaFiles.afterStoring(() => location.reload()));
vexaSettings.start();
vexaFiles.start();
window.addEventListener('load', () => canvas.focus());
