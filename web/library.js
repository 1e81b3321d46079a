// What the SDL2 built from Debian's source calls from its JavaScript (the sound's start at the
// first gesture, its callbacks) and emscripten includes only on request.
mergeInto(LibraryManager.library, {
  skyrotor_sdl_deps__deps: ["$autoResumeAudioContext", "$dynCall"],
  skyrotor_sdl_deps: function() {},
});
