// Starts the game in the page. The address's parameters are the game's flags: ?scene=Stage_1
// is --scene Stage_1, ?headless is --headless. Two are the page's own: input=URL fetches an
// input script and plays it (--input), and step=1 leaves the frames to the caller
// (skyrotor.step(n), for tests that send real touch events between frames). The run's state is
// in window.skyrotor for tests: its frames and their times, the first frame's time since the
// page began loading, the exit status and the report (with report=/PATH).
"use strict";

const skyrotor = { frames: 0, frameMs: [], firstFrameMs: null, status: null, report: null,
                   log: [], ready: false, saving: false, saved: 0, fullscreen: "not asked",
                   landscape: null, tilt: null, tiltReadings: 0, notice: "" };
window.skyrotor = skyrotor;

const params = new URLSearchParams(location.search);
const statusLine = document.getElementById("status");
const canvas = document.getElementById("canvas");

function say(text) { statusLine.textContent = text; }

function commandLine() {
  const args = [];
  for (const [key, value] of params) {
    if (key === "input" || key === "step" || key === "fullscreen") continue;
    args.push("--" + key);
    if (value !== "") args.push(value);
  }
  if (params.has("input")) args.push("--input", "/tmp/run.input");
  if (params.get("step") === "1") args.unshift("--stepped-by-page");
  return args;
}

// The canvas keeps the game's screen size; it is shown as large as the page allows at the same
// aspect, centred, with black bars.
function letterbox() {
  if (!canvas.width || !canvas.height) return;
  const scale = Math.min(innerWidth / canvas.width, innerHeight / canvas.height);
  canvas.style.width = Math.floor(canvas.width * scale) + "px";
  canvas.style.height = Math.floor(canvas.height * scale) + "px";
}
addEventListener("resize", letterbox);
new MutationObserver(letterbox).observe(canvas, { attributes: true, attributeFilter: ["width", "height"] });

// Scrolling, zooming and the long-press menu stay off the game.
for (const type of ["touchstart", "touchmove", "touchend", "gesturestart", "dblclick"])
  document.addEventListener(type, e => { if (e.cancelable) e.preventDefault(); }, { passive: false });
document.addEventListener("contextmenu", e => e.preventDefault());

// Browsers start sound and allow fullscreen only from a person's gesture: at the first one the
// sound starts, on a touch screen the page goes fullscreen and asks for landscape, and where
// the browser asks the player before it gives the device's orientation (iOS), it asks now.
function firstGesture(event) {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state === "suspended") context.resume();
  if (event.type === "touchstart" && params.get("fullscreen") !== "0" &&
      document.fullscreenEnabled && !document.fullscreenElement) {
    skyrotor.fullscreen = "asked";
    document.documentElement.requestFullscreen({ navigationUI: "hide" })
      .then(() => {
        skyrotor.fullscreen = "granted";
        return screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape")
          .then(() => { skyrotor.landscape = "locked"; },
                error => { skyrotor.landscape = "refused: " + error.message; });
      }, error => { skyrotor.fullscreen = "refused: " + error.message; });
  }
  askForTilt();
}
for (const type of ["touchstart", "mousedown", "keydown"])
  document.addEventListener(type, firstGesture, { capture: true });

// Tilt: the device's orientation as the pull of gravity in the device's own axes (x to its
// right, y to its top, z out of the screen), from the angles the browser gives (rotations
// about z, x, then y), and how far the screen is turned; the game turns one by the other.
function gravity(event) {
  const beta = event.beta * Math.PI / 180, gamma = event.gamma * Math.PI / 180;
  return [Math.cos(beta) * Math.sin(gamma), -Math.sin(beta), -Math.cos(beta) * Math.cos(gamma)];
}
function onOrientation(event) {
  // A desktop browser without the sensor sends one event with no angles.
  if (!skyrotor.ready || event.beta === null || event.gamma === null) return;
  Module._skyrotor_page_gravity(...gravity(event));
  skyrotor.tiltReadings++;
}
function screenTurn() {
  if (!skyrotor.ready) return;
  Module._skyrotor_page_turn(screen.orientation ? screen.orientation.angle : (window.orientation || 0));
}
if (screen.orientation) screen.orientation.addEventListener("change", screenTurn);
else addEventListener("orientationchange", screenTurn);
const askedForTilt = typeof DeviceOrientationEvent !== "undefined" &&
  typeof DeviceOrientationEvent.requestPermission === "function";
skyrotor.tilt = askedForTilt ? "not asked" : "given";
function askForTilt() {
  if (skyrotor.tilt !== "not asked") return;
  skyrotor.tilt = "asking";
  DeviceOrientationEvent.requestPermission()
    .then(answer => {
      skyrotor.tilt = answer;
      if (answer === "granted") addEventListener("deviceorientation", onOrientation);
    })
    .catch(error => { skyrotor.tilt = String(error); });
}
if (!askedForTilt) addEventListener("deviceorientation", onOrientation);

// The saved games live in /data, kept in the browser's IndexedDB: loaded before the game
// starts, written back a moment after it changed and when the page is hidden or left.
let syncing = false, syncAgain = false;
function saveData() {
  if (syncing) { syncAgain = true; return; }
  syncing = skyrotor.saving = true;
  FS.syncfs(false, error => {
    syncing = skyrotor.saving = false;
    if (error) console.error("skyrotor: cannot keep the saved games in this browser:", error);
    else skyrotor.saved++;
    if (syncAgain) { syncAgain = false; saveData(); }
  });
}
addEventListener("pagehide", saveData);
document.addEventListener("visibilitychange", () => { if (document.hidden) saveData(); });

var Module = {
  canvas,
  noInitialRun: true,
  print: text => { skyrotor.log.push(text); console.log(text); },
  printErr: text => { skyrotor.log.push(text); console.warn(text); },
  setStatus: text => say(text),
  onGameFrame(frame, ms) {
    skyrotor.frames = frame;
    skyrotor.frameMs.push(ms);
    if (frame === 1) {
      skyrotor.firstFrameMs = performance.now();
      say("");
      letterbox();
    }
    if (frame % 120 === 0) saveData();
  },
  onGameEnd(status) { finish(status); },
  preRun: [() => {
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    Module.addRunDependency("skyrotor-data");
    FS.syncfs(true, error => {
      if (error) console.error("skyrotor: cannot read the saved games of this browser:", error);
      readable("/data");
      Module.removeRunDependency("skyrotor-data");
    });
  }],
  onRuntimeInitialized() { start(); },
};

// Earlier builds stored the saved games' files with no permissions (the file system's first
// umask), which made them unreadable after a reload: they are given back to their owner.
function readable(dir) {
  for (const name of FS.readdir(dir)) {
    if (name === "." || name === "..") continue;
    const path = dir + "/" + name, mode = FS.stat(path).mode;
    if (FS.isDir(mode)) readable(path);
    else if ((mode & 0o600) !== 0o600) FS.chmod(path, mode | 0o600);
  }
}

function finish(status) {
  skyrotor.status = status;
  const report = params.get("report");
  if (report && report !== "-") {
    try {
      skyrotor.report = JSON.parse(FS.readFile(report, { encoding: "utf8" }));
    }
    catch (error) { skyrotor.reportError = String(error); }
  }
  saveData();
  if (status !== 0) say("The game stopped (status " + status + ")");
}

async function start() {
  if (params.has("input")) {
    const response = await fetch(params.get("input"));
    if (!response.ok) { say("cannot fetch the input " + params.get("input")); return; }
    FS.mkdirTree("/tmp");
    FS.writeFile("/tmp/run.input", new Uint8Array(await response.arrayBuffer()));
  }
  const args = commandLine();
  const status = Module.callMain(args);
  skyrotor.ready = true;
  skyrotor.step = count => Module._skyrotor_step(count);
  screenTurn();
  // A headless run, a refused command line or a scene that does not load end inside main.
  if (params.has("headless") || status !== 0) finish(status);
}

// Export and import of the save record as a file. The game itself writes and checks the record
// (--export-save, --import-save): a file it refuses changes nothing, and what it said is shown.
function lastWords(from) {
  const said = skyrotor.log.slice(from).filter(line => line.startsWith("skyrotor: "));
  return said.length ? said[said.length - 1].slice("skyrotor: ".length) : "";
}
skyrotor.exportSave = () => {
  const path = "/tmp/skyrotor-save.json", from = skyrotor.log.length;
  if (Module.callMain(["--export-save", path]) !== 0) return { error: lastWords(from) };
  return { text: FS.readFile(path, { encoding: "utf8" }) };
};
skyrotor.importSave = (name, bytes) => {
  FS.mkdirTree("/tmp/import");
  const path = "/tmp/import/" + (name.replace(/[^\w.-]/g, "_") || "save.json");
  FS.writeFile(path, bytes);
  const from = skyrotor.log.length, status = Module.callMain(["--import-save", path]);
  FS.unlink(path);
  return status === 0 ? { ok: true } : { ok: false, error: lastWords(from) || "not imported" };
};
function notice(text) {
  skyrotor.notice = text;
  say(text);
}

document.getElementById("export").addEventListener("click", () => {
  const saved = skyrotor.exportSave();
  if (saved.error !== undefined) { notice("No saved game to export: " + saved.error); return; }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([saved.text], { type: "application/json" }));
  link.download = "skyrotor-save.json";
  link.click();
});
document.getElementById("import").addEventListener("change", async event => {
  const file = event.target.files[0];
  event.target.value = "";
  if (!file) return;
  const result = skyrotor.importSave(file.name, new Uint8Array(await file.arrayBuffer()));
  if (!result.ok) { notice("Not imported, your saved game is as it was: " + result.error); return; }
  notice("Saved game imported");
  skyrotor.imported = true;
  FS.syncfs(false, () => location.reload());
});
