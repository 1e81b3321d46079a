// Starts the game in the page. The address's parameters are the game's flags: ?scene=Stage_1
// is --scene Stage_1, ?headless is --headless. Two are the page's own: input=URL fetches an
// input script and plays it (--input), and step=1 leaves the frames to the caller
// (skyrotor.step(n), for tests that send real touch events between frames). The run's state is
// in window.skyrotor for tests: its frames and their times, the first frame's time since the
// page began loading, the exit status and the report (with report=/PATH).
"use strict";

const skyrotor = { frames: 0, frameMs: [], firstFrameMs: null, status: null, report: null,
                   log: [], ready: false, saving: false, saved: 0 };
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
// sound starts, and on a touch screen the page goes fullscreen and asks for landscape.
function firstGesture(event) {
  const context = Module.SDL2 && Module.SDL2.audioContext;
  if (context && context.state === "suspended") context.resume();
  if (event.type === "touchstart" && params.get("fullscreen") !== "0" &&
      document.fullscreenEnabled && !document.fullscreenElement) {
    document.documentElement.requestFullscreen({ navigationUI: "hide" })
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
      .catch(() => {});
  }
}
for (const type of ["touchstart", "mousedown", "keydown"])
  document.addEventListener(type, firstGesture, { capture: true });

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
      Module.removeRunDependency("skyrotor-data");
    });
  }],
  onRuntimeInitialized() { start(); },
};

function finish(status) {
  skyrotor.status = status;
  const report = params.get("report");
  if (report && report !== "-") {
    try {
      FS.chmod(report, 0o644);  // this C library's umask() takes every permission away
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
  // A headless run, a refused command line or a scene that does not load end inside main.
  if (params.has("headless") || status !== 0) finish(status);
}

document.getElementById("export").addEventListener("click", () => {
  const path = "/tmp/skyrotor-save.json";
  if (Module.callMain(["--export-save", path]) !== 0) { say("No saved game to export"); return; }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([FS.readFile(path)], { type: "application/json" }));
  link.download = "skyrotor-save.json";
  link.click();
});
document.getElementById("import").addEventListener("change", async event => {
  const file = event.target.files[0];
  if (!file) return;
  FS.writeFile("/tmp/skyrotor-import.json", new Uint8Array(await file.arrayBuffer()));
  if (Module.callMain(["--import-save", "/tmp/skyrotor-import.json"]) !== 0) {
    say("That file is not a saved game of this game");
    return;
  }
  FS.syncfs(false, () => location.reload());
});
