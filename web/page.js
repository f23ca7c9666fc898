// The page around the game: its command line from a few known query
// parameters, the phone's manners (no scrolling, zooming or selecting; audio
// only after the first touch; quiet while the tab is hidden), the offline copy
// (a service worker, in a folder made by scripts/web --dist), and, for the
// browser test, reports to the local server that serves the page and a probe
// into the frame loop, the sound and the vibration motor.
"use strict";

(function () {
  var query = new URLSearchParams(window.location.search);
  var statusBox = document.getElementById("status");
  var canvas = document.getElementById("canvas");

  // Only these parameters reach the game, each checked for its form; the
  // program checks the values again as it does its command line.
  function wholeNumber(name) {
    var value = query.get(name);
    return value !== null && /^[0-9]{1,9}$/.test(value) ? value : null;
  }
  var args = [];
  if (query.get("headless") === "1") args.push("--headless");
  if (query.get("autoplay") === "1") args.push("--autoplay");
  if (query.get("summary") === "1") args.push("--summary");
  if (wholeNumber("levels")) args.push("--levels", wholeNumber("levels"));
  if (wholeNumber("seed")) args.push("--seed", wholeNumber("seed"));
  if (wholeNumber("shot")) args.push("--screenshot", "canvas", "--frames", wholeNumber("shot"));

  // The browser test's server takes what the page reports; a player's page
  // reports nothing.
  var reporting = query.get("report") === "1";
  // The browser test's view (probe=1): what the game sees and does each
  // animation frame, the time inside each frame callback, the mixed sound's
  // level and the vibration patterns asked for. A player's page has none of it.
  // probe=2 also times WebGL's own calls (which adds to the frame's work).
  var probing = query.get("probe") === "1" || query.get("probe") === "2";
  // The build's own names for its files, from scripts/web --dist.
  var build = window.LOGJAM_BUILD || null;
  function report(kind, body) {
    if (!reporting) return;
    try {
      var request = new XMLHttpRequest();
      // Synchronous, so the lines arrive in order and before the page moves on.
      request.open("POST", "/report/" + kind, false);
      request.setRequestHeader("Content-Type", "text/plain;charset=utf-8");
      request.send(body);
    } catch (e) {
      console.warn("logjam: could not report " + kind + ": " + e);
    }
  }

  // A canvas of exactly W x H device pixels instead of the whole window, for
  // tests that compare the page with a run of that screen size.
  var size = /^([0-9]{2,4})x([0-9]{2,4})$/.exec(query.get("canvas") || "");
  if (size) {
    var ratio = window.devicePixelRatio || 1;
    canvas.style.width = size[1] / ratio + "px";
    canvas.style.height = size[2] / ratio + "px";
  }

  function showStatus(text) {
    statusBox.textContent = text;
    statusBox.style.display = text ? "block" : "none";
  }

  // No scrolling, pinching or double-tap zoom while playing.
  ["touchstart", "touchmove", "touchend", "gesturestart", "gesturechange"].forEach(function (name) {
    document.addEventListener(name, function (e) { if (e.cancelable) e.preventDefault(); }, { passive: false });
  });
  document.addEventListener("dblclick", function (e) { e.preventDefault(); });
  document.addEventListener("selectstart", function (e) { e.preventDefault(); });
  document.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // Browsers start audio only after a touch or a key: the first one starts it.
  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext : null;
  }
  function startAudio() {
    var context = audioContext();
    if (context && context.state === "suspended" && !document.hidden) context.resume();
  }
  ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function (name) {
    window.addEventListener(name, startAudio, { capture: true });
  });
  // The game stops while hidden (its frame loop pauses); so does its sound.
  document.addEventListener("visibilitychange", function () {
    var context = audioContext();
    if (!context) return;
    if (document.hidden) context.suspend(); else if (context.state === "suspended") context.resume();
  });

  function onEvent(name, text) {
    if (name === "started") {
      showStatus("");
      report("started", String(performance.now()));
    } else if (name === "first-frame") {
      report("first-frame", String(performance.now()));
      report("canvas", JSON.stringify({
        pixels: [canvas.width, canvas.height],
        points: [canvas.clientWidth, canvas.clientHeight],
        ratio: window.devicePixelRatio || 1,
      }));
    } else if (name === "screenshot") {
      // Called inside the frame that drew it, while the canvas still holds it.
      report("screenshot", canvas.toDataURL("image/png"));
    } else if (name === "probe" && probe) {
      probe.last = JSON.parse(text);
      probe.last.hidden = document.hidden;
      probe.last.t = performance.now();
      if (probe.frames.length < 100000) probe.frames.push(probe.last);
    } else if (name === "exit") {
      report("storage", JSON.stringify(Object.assign({}, window.localStorage)));
      report("exit", text);
      if (query.get("then") === "reload") {
        // The browser test's second visit: the same page again, reading what the first one kept.
        query.delete("then");
        query.delete("shot");
        query.set("levels", "1");
        query.set("visit", "2");
        window.location.replace(window.location.pathname + "?" + query.toString());
      }
    }
  }

  var probe = null;
  if (probing) {
    probe = { last: null, frames: [], work: [], gl: [], vibrations: [], analyser: null };
    // The time inside WebGL's own calls: what the frame spends handing the
    // browser its drawing (the rasterising itself runs in the browser's GPU process).
    var glTime = 0;
    var gl = query.get("probe") === "2" && window.WebGL2RenderingContext ? WebGL2RenderingContext.prototype : null;
    if (gl) {
      Object.getOwnPropertyNames(gl).forEach(function (name) {
        var described = Object.getOwnPropertyDescriptor(gl, name);
        if (name === "constructor" || !described || typeof described.value !== "function") return;
        var call = described.value;
        gl[name] = function () {
          var start = performance.now();
          try {
            return call.apply(this, arguments);
          } finally {
            glTime += performance.now() - start;
          }
        };
      });
    }
    // The time inside each animation-frame callback, the game's whole frame
    // (not the wait for the next one): wrapped before the program starts its loop.
    var nextFrame = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = function (callback) {
      return nextFrame(function (time) {
        var start = performance.now();
        glTime = 0;
        try {
          callback(time);
        } finally {
          if (probe.work.length < 100000) {
            probe.work.push(performance.now() - start);
            probe.gl.push(glTime);
          }
        }
      });
    };
    if (navigator.vibrate) {
      var vibrate = navigator.vibrate.bind(navigator);
      navigator.vibrate = function (pattern) {
        probe.vibrations.push({ t: performance.now(), pattern: [].concat(pattern) });
        return vibrate(pattern);
      };
    } else {
      navigator.vibrate = function (pattern) {
        probe.vibrations.push({ t: performance.now(), pattern: [].concat(pattern) });
        return false;
      };
    }
    // The mixed output's level: an analyser between the program's audio node and the speakers.
    probe.audioLevel = function () {
      var context = audioContext();
      var node = Module.SDL2 && Module.SDL2.audio ? Module.SDL2.audio.scriptProcessorNode : null;
      if (!context || !node) return { state: context ? context.state : "none", rms: 0, peak: 0 };
      if (!probe.analyser) {
        probe.analyser = context.createAnalyser();
        probe.analyser.fftSize = 2048;
        node.disconnect();
        node.connect(probe.analyser);
        probe.analyser.connect(context.destination);
      }
      var samples = new Float32Array(probe.analyser.fftSize);
      probe.analyser.getFloatTimeDomainData(samples);
      var sum = 0, peak = 0;
      for (var i = 0; i < samples.length; ++i) {
        sum += samples[i] * samples[i];
        peak = Math.max(peak, Math.abs(samples[i]));
      }
      return { state: context.state, rms: Math.sqrt(sum / samples.length), peak: peak };
    };
    window.logjamProbe = probe;
  }

  // Several frames of exactly 1/60 s per animation frame, as a headless run
  // has them: the browser test plays reproducibly and quickly.
  var fixedFrames = query.get("frames");
  fixedFrames = fixedFrames !== null && /^[0-9]{1,2}$/.test(fixedFrames) ? fixedFrames : null;

  window.Module = {
    canvas: canvas,
    arguments: args,
    preRun: [function () {
      if (fixedFrames) Module.ENV.LOGJAM_FIXED_FRAMES = fixedFrames;
      if (probing) Module.ENV.LOGJAM_PROBE = "1";
    }],
    locateFile: function (path, prefix) {
      return (build && build.files[path]) || prefix + path;
    },
    logjamEvent: onEvent,
    print: function (line) {
      console.log(line);
      report("line", line);
    },
    printErr: function (line) {
      console.warn(line);
      report("error-line", line);
    },
    setStatus: function (text) {
      if (text) showStatus(text.replace(/\([0-9\/]+\)/, "").trim() || "Loading…");
    },
    onAbort: function (what) {
      showStatus("The game stopped: " + what);
      report("abort", String(what));
    },
  };
  canvas.addEventListener("webglcontextlost", function (e) {
    showStatus("The graphics were lost; reload the page to play on.");
    e.preventDefault();
  }, false);
  window.addEventListener("error", function (e) { report("abort", String(e.message)); });

  // The offline copy: only a folder made for hosting has one (the build's
  // version names its files); a development page stays uncached.
  if (build && "serviceWorker" in navigator) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").catch(function (e) {
        console.warn("logjam: no offline copy: " + e);
      });
    });
  }
})();
