// The browser host's page: lays out the letterboxed field, turns fingers,
// keys and the page being hidden into the game's input, draws what the C++
// canvas asks for, plays the sounds our synthesizer renders in workers, and
// keeps the saved files, the network calls and the dialogs. boot() loads
// the art and the fonts, then the game (vimbo.js).
'use strict';

(function () {
  const FIELD_W = 480;
  const FIELD_H = 800;
  const SAMPLE_RATE = 44100;
  const MAX_REPLY_BYTES = 1 << 20;  // as on the desktop
  const MAX_SYNTH_WORKERS = 4;
  const STORAGE_PREFIX = 'vimbo:';
  const INPUT = { down: 0, move: 1, up: 2, keyDown: 3, keyUp: 4, background: 5 };
  const KEYS = { Backspace: 0, GoBack: 0, BrowserBack: 0, m: 1, M: 1, ' ': 2, Enter: 3, Shift: 4 };
  const BACK_KEY = 0;
  const PLACEHOLDER = '#ff00ff';
  const PICTURES_AT_ONCE = 6;

  const params = new URLSearchParams(location.search);
  const scripted = params.has('frames') || params.has('bench');
  // Watching a replay (?replay=ID or a URL of this page's own site): the
  // page plays it on a world of its own and never touches the saves.
  const watching = params.has('replay');
  const canvas = document.getElementById('field');
  const ctx = canvas.getContext('2d', { alpha: false });
  let density = 1;

  const page = (window.VimboPage = {
    params,
    files: {},           // texts the game reads at its start: settings, script
    shots: {},           // frame -> PNG data URL (scripted runs)
    report: null,        // the trace or benchmark figures, when finished
    done: false,
    firstFrameMs: null,  // ms from the start of the page's loading
    lastTouch: null,     // the field point of the last finger event
    showingReplay: false,  // a replay plays instead of the game
    synthesized: 0,
    synthMs: null,
    soundsKept: 0,       // sounds taken from the browser's storage, not synthesized

    warnings: [],
  });

  function warn(text) {
    page.warnings.push(text);
    console.warn('vimbo: ' + text);
  }

  // ------------------------------------------------------------ layout
  function layout() {
    if (scripted) {
      density = 1;
      canvas.width = FIELD_W;
      canvas.height = FIELD_H;
      canvas.style.width = FIELD_W + 'px';
      canvas.style.height = FIELD_H + 'px';
      canvas.style.left = '0px';
      canvas.style.top = '0px';
      return;
    }
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    const scale = Math.min(vw / FIELD_W, vh / FIELD_H);
    const w = FIELD_W * scale;
    const h = FIELD_H * scale;
    canvas.style.width = w + 'px';
    canvas.style.height = h + 'px';
    canvas.style.left = (vw - w) / 2 + 'px';
    canvas.style.top = (vh - h) / 2 + 'px';
    const ratio = window.devicePixelRatio || 1;
    canvas.width = Math.max(1, Math.round(w * ratio));
    canvas.height = Math.max(1, Math.round(h * ratio));
    density = canvas.width / FIELD_W;
    // The field's pixels are made now, while the page loads, not in the
    // game's first frame.
    ctx.fillRect(0, 0, canvas.width, canvas.height);
  }
  window.addEventListener('resize', layout);
  layout();

  // ------------------------------------------------------------ the bands
  // Where the window is taller or wider than the field, the bands beside it
  // show the screen shown, stretched over the whole window, darkened and
  // blurred, a few times a second. The blur is drawn into the small copy,
  // which the browser then only scales: no filter to composite each frame.
  const BACKDROP_MS = 250;
  const BACKDROP_OVERSCAN = 1.1;  // past the window's edges
  const BACKDROP_LOOK = 'blur(2px) brightness(0.45) saturate(1.2)';
  const backdrop = document.getElementById('backdrop');
  const backdropCtx = backdrop.getContext('2d', { alpha: false });
  function layoutBackdrop() {
    const vw = window.innerWidth;
    const vh = window.innerHeight;
    const k = Math.max(vw / FIELD_W, vh / FIELD_H) * BACKDROP_OVERSCAN;
    backdrop.style.width = FIELD_W * k + 'px';
    backdrop.style.height = FIELD_H * k + 'px';
    backdrop.style.left = (vw - FIELD_W * k) / 2 + 'px';
    backdrop.style.top = (vh - FIELD_H * k) / 2 + 'px';
  }
  function copyToBackdrop() {
    backdropCtx.filter = BACKDROP_LOOK;
    backdropCtx.drawImage(canvas, 0, 0, backdrop.width, backdrop.height);
  }
  window.addEventListener('resize', layoutBackdrop);
  layoutBackdrop();
  if (!scripted) setInterval(copyToBackdrop, BACKDROP_MS);
  page.copyToBackdrop = copyToBackdrop;

  // ------------------------------------------------------------ drawing
  // Pictures load when first drawn (or ahead, after the first frame), each
  // from its own file; one that has not come in yet is left out of the frame.
  const images = [];           // id -> { img, w, h, ready }
  const imageIds = new Map();  // file -> id
  let sprites = new Set();     // the build's pictures, from sprites.json

  page.beginFrame = function (r, g, b) {
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.fillStyle = `rgb(${r},${g},${b})`;
    ctx.fillRect(0, 0, canvas.width, canvas.height);
    ctx.setTransform(density, 0, 0, density, 0, 0);
    ctx.imageSmoothingEnabled = true;
    ctx.imageSmoothingQuality = 'high';
  };

  // A picture is ready once its bitmap is in (or, where the browser makes no
  // bitmaps, once its SVG is): frames copy bitmaps and never draw an SVG,
  // which the browser draws anew each time (a long task on a phone for a
  // screen of pictures). The SVG is let go once its bitmap is made.
  function picture(file) {
    const p = { url: null, img: null, bitmap: null, w: 16, h: 16, ready: true, loaded: null };
    if (!sprites.has(file)) {
      warn(`sprite ${file}: no picture; drawing a placeholder`);
      p.loaded = Promise.resolve();
      return p;
    }
    p.ready = false;
    p.url = `sprites/${encodeURIComponent(file)}.svg`;
    p.loaded = rasterize(p).then(() => {
      if (!p.url) warn(`sprite ${file}: not a picture; drawing a placeholder`);
      p.ready = true;
    });
    return p;
  }
  function svgImage(url) {
    return new Promise((done) => {
      const img = new Image();
      img.onload = () => done(img);
      img.onerror = () => done(null);
      img.src = url;
    });
  }
  // The picture's bitmap at the canvas's density; after the density
  // changes, frames copy the old bitmap until the new one is in.
  function rasterize(p) {
    const at = density;
    p.rasterizing = at;
    return svgImage(p.url).then((img) => {
      if (!img) { p.url = null; return null; }
      p.w = img.naturalWidth;
      p.h = img.naturalHeight;
      if (typeof createImageBitmap !== 'function') { p.img = img; return null; }
      return createImageBitmap(img, {
        resizeWidth: Math.max(1, Math.round(p.w * at)),
        resizeHeight: Math.max(1, Math.round(p.h * at)),
        resizeQuality: 'high',
      }).then((bitmap) => {
        if (p.bitmap) letGo(p);
        p.bitmap = bitmap;
        p.bitmapAt = at;
        heldBytes += bitmap.width * bitmap.height * 4;
        makeRoom();
      }, () => { p.img = img; });
    });
  }
  function drawable(p) {
    if (p.url && p.bitmapAt !== density && p.rasterizing !== density) rasterize(p);
    return p.bitmap || p.img;
  }

  // The bitmaps held stay within a budget: past it, those drawn longest ago
  // (none drawn in the last second) go, and are made again when drawn next.
  const PICTURE_BUDGET_BYTES = 48 << 20;
  const RECENTLY_DRAWN_MS = 1000;
  let heldBytes = 0;
  function letGo(p) {
    heldBytes -= p.bitmap.width * p.bitmap.height * 4;
    p.bitmap.close();
    p.bitmap = null;
    p.bitmapAt = 0;
    p.rasterizing = 0;
  }
  page.picturesHeld = () => ({ bytes: heldBytes, budget: PICTURE_BUDGET_BYTES });
  function makeRoom() {
    if (scripted || heldBytes <= PICTURE_BUDGET_BYTES) return;  // a scripted run holds every one
    const now = performance.now();
    const old = images.filter((p) => p.bitmap && now - (p.drawnAt || 0) > RECENTLY_DRAWN_MS)
      .sort((a, b) => (a.drawnAt || 0) - (b.drawnAt || 0));
    for (const p of old) {
      if (heldBytes <= PICTURE_BUDGET_BYTES) break;
      letGo(p);
    }
  }

  page.image = function (file) {
    if (!imageIds.has(file)) {
      images.push(picture(file));
      imageIds.set(file, images.length - 1);
    }
    return imageIds.get(file);
  };

  page.imageSize = function (id) {
    const p = images[id];
    return p && p.ready ? [p.w, p.h] : [0, 0];
  };

  page.picturesPending = function () {
    return images.reduce((n, p) => n + (p.ready ? 0 : 1), 0);
  };

  // Every picture, `atOnce` at a time, before a scripted run.
  function loadAllPictures(atOnce) {
    const files = [...sprites];
    let next = 0;
    const more = () => {
      if (next >= files.length) return Promise.resolve();
      return images[page.image(files[next++])].loaded.then(more);
    };
    return Promise.all(Array.from({ length: atOnce }, more));
  }
  // After the first frame, so that later screens find theirs ready: one
  // picture at a time, each when the page's thread is idle (its file, its
  // SVG and its bitmap are tasks of their own, none long), until the
  // budget is full.
  function loadPicturesAhead() {
    const files = [...sprites];
    const idle = window.requestIdleCallback
      ? (go) => requestIdleCallback(go, { timeout: 1000 })
      : (go) => setTimeout(go, 50);
    const more = () => {
      while (files.length && imageIds.has(files[0])) files.shift();
      if (!files.length || heldBytes >= PICTURE_BUDGET_BYTES) return;
      images[page.image(files.shift())].loaded.then(() => idle(more));
    };
    idle(more);
  }

  page.drawImage = function (id, x, y, w, h, ox, oy, flipX, flipY, angle, alpha) {
    const p = images[id];
    if (!p || !p.ready || w <= 0 || h <= 0) return;
    p.drawnAt = performance.now();
    ctx.save();
    ctx.globalAlpha = alpha;
    ctx.translate(x, y);
    if (angle !== 0) ctx.rotate((-angle * Math.PI) / 180);
    ctx.translate(-ox + w / 2, -oy + h / 2);
    if (flipX || flipY) ctx.scale(flipX ? -1 : 1, flipY ? -1 : 1);
    const source = drawable(p);
    if (source) {
      ctx.drawImage(source, -w / 2, -h / 2, w, h);
    } else {
      ctx.strokeStyle = PLACEHOLDER;
      ctx.lineWidth = 3;
      ctx.strokeRect(-w / 2 + 1.5, -h / 2 + 1.5, w - 3, h - 3);
    }
    ctx.restore();
  };

  page.rect = function (x, y, w, h, r, g, b, alpha, outline) {
    ctx.globalAlpha = alpha;
    if (outline) {
      ctx.strokeStyle = `rgb(${r},${g},${b})`;
      ctx.lineWidth = 1;
      ctx.strokeRect(x + 0.5, y + 0.5, Math.max(0, w - 1), Math.max(0, h - 1));
    } else {
      ctx.fillStyle = `rgb(${r},${g},${b})`;
      ctx.fillRect(x, y, w, h);
    }
    ctx.globalAlpha = 1;
  };

  const fontMetrics = new Map();  // CSS font -> { ascent, line }
  function metrics(font) {
    let m = fontMetrics.get(font);
    if (!m) {
      const t = ctx.measureText('Hg');
      const ascent = Math.ceil(t.fontBoundingBoxAscent || t.actualBoundingBoxAscent);
      const descent = Math.ceil(t.fontBoundingBoxDescent || t.actualBoundingBoxDescent);
      m = { ascent, line: ascent + descent };
      // Measured before the font came in: ask again next time.
      if (document.fonts.check(font)) fontMetrics.set(font, m);
    }
    return m;
  }

  page.text = function (family, size, text, x, y, align, r, g, b, alpha) {
    ctx.font = `${size}px "${family}", sans-serif`;
    ctx.textAlign = align === 0 ? 'left' : align === 1 ? 'center' : 'right';
    ctx.textBaseline = 'alphabetic';
    ctx.fillStyle = `rgb(${r},${g},${b})`;
    ctx.globalAlpha = alpha;
    const m = metrics(ctx.font);
    const lines = text.split('\n');
    for (let i = 0; i < lines.length; ++i) ctx.fillText(lines[i], x, y + m.ascent + i * m.line);
    ctx.globalAlpha = 1;
  };

  const fontFiles = new Map();     // family -> its file in fonts/ (what the build serves)
  const fontBytes = new Map();     // file -> promise of its bytes, fetched once
  const fontsLoading = new Map();  // family -> promise
  function loadFamily(family) {
    if (!fontsLoading.has(family)) {
      const file = fontFiles.get(family);
      if (!fontBytes.has(file)) {
        fontBytes.set(file, fetch(`fonts/${file}`).then((r) => {
          if (!r.ok) throw new Error(String(r.status));
          return r.arrayBuffer();
        }));
      }
      fontsLoading.set(
        family,
        fontBytes.get(file)
          .then((bytes) => new FontFace(family, bytes).load())
          .then((f) => { document.fonts.add(f); fontMetrics.clear(); },
                () => warn(`font ${family}: cannot load fonts/${file}`))
          .then(() => firstWritten(family)));
    }
    return fontsLoading.get(family);
  }
  // A font's first text makes the browser read the font: done here, on
  // the field, a task for each, rather than all in the game's first frame.
  function firstWritten(family) {
    return new Promise((done) => setTimeout(() => {
      ctx.font = `16px "${family}", sans-serif`;
      ctx.fillText('Ag', -100, -100);
      done();
    }, 0));
  }
  page.loadFont = function (family) {
    if (!fontFiles.has(family)) return false;
    loadFamily(family);
    return true;
  };

  page.snapshot = function (frame) {
    page.shots[frame] = canvas.toDataURL('image/png');
  };

  // ------------------------------------------------------------ sound
  // Voices by name, one each, as on the desktop. Until the first touch lets
  // the page make sound, and until a sound's samples have been rendered, a
  // voice waits; it then starts as far in as it would have been by now.
  const audio = (page.audio = {
    ctx: null,
    out: null,
    samples: new Map(),  // name -> Int16Array, until there is a context
    buffers: new Map(),
    voices: new Map(),
    levels: new Map(),
    volume: 1,
    unlock() {
      if (!this.ctx) {
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        this.ctx = new Context();
        this.out = this.ctx.createGain();
        this.out.gain.value = this.volume;
        this.out.connect(this.ctx.destination);
        for (const [name, s] of this.samples) this.arrived(name, s);
        this.samples.clear();
        for (const v of this.voices.values()) if (!v.paused) this.start(v, this.elapsed(v));
      }
      if (this.ctx.state === 'suspended') this.ctx.resume();
    },
    elapsed(v) { return (performance.now() - v.requested) / 1000; },
    level(name) { return this.levels.has(name) ? this.levels.get(name) : 1; },
    play(name, loop) {
      this.stop(name);
      const v = { name, loop, src: null, gain: null, started: 0, offset: 0, paused: false,
                  requested: performance.now() };
      this.voices.set(name, v);
      this.start(v, 0);
    },
    start(v, offset) {
      const buffer = this.buffers.get(v.name);
      v.requested = performance.now() - offset * 1000;
      if (!this.ctx || !buffer) return;
      if (v.loop) offset %= buffer.duration;
      if (offset >= buffer.duration) { this.voices.delete(v.name); return; }
      const src = this.ctx.createBufferSource();
      src.buffer = buffer;
      src.loop = v.loop;
      const gain = this.ctx.createGain();
      gain.gain.value = this.level(v.name);
      src.connect(gain);
      gain.connect(this.out);
      src.onended = () => { if (this.voices.get(v.name) === v && v.src === src) this.voices.delete(v.name); };
      src.start(0, offset);
      v.src = src;
      v.gain = gain;
      v.started = this.ctx.currentTime - offset;
    },
    silence(v) {
      if (!v.src) return;
      v.src.onended = null;
      try { v.src.stop(); } catch (e) { /* never started */ }
      v.src.disconnect();
      v.src = null;
    },
    stop(name) {
      const v = this.voices.get(name);
      if (!v) return;
      this.voices.delete(name);
      this.silence(v);
    },
    pause(name) {
      const v = this.voices.get(name);
      if (!v || v.paused) return;
      v.paused = true;
      v.offset = v.src ? this.ctx.currentTime - v.started : this.elapsed(v);
      this.silence(v);
    },
    resume(name) {
      const v = this.voices.get(name);
      if (!v || !v.paused) return;
      v.paused = false;
      this.start(v, v.offset);
    },
    fade(name, volume, ms) {
      volume = Math.min(1, Math.max(0, volume));
      this.levels.set(name, volume);
      const v = this.voices.get(name);
      if (!v || !v.gain) return;
      const now = this.ctx.currentTime;
      const g = v.gain.gain;
      g.cancelScheduledValues(now);
      g.setValueAtTime(g.value, now);
      if (ms > 0) g.linearRampToValueAtTime(volume, now + ms / 1000);
      else g.setValueAtTime(volume, now);
    },
    master(volume) {
      this.volume = Math.min(1, Math.max(0, volume));
      if (this.out) this.out.gain.value = this.volume;
    },
    arrived(name, samples) {
      if (!this.ctx) { this.samples.set(name, samples); return; }
      soundBuffer(this.ctx, samples).then((buffer) => {
        this.buffers.set(name, buffer);
        const v = this.voices.get(name);
        if (v && !v.paused && !v.src) this.start(v, this.elapsed(v));
      });
    },
  });

  // A sound's samples as an audio buffer, converted a slice at a time, the
  // page's thread given back between slices (a song's samples at once held
  // it for a long task on a phone); one sound after another, in the order
  // they arrived.
  const SAMPLES_PER_SLICE = 1 << 17;
  let converting = Promise.resolve();
  function soundBuffer(ctx, samples) {
    const buffer = ctx.createBuffer(1, Math.max(1, samples.length), SAMPLE_RATE);
    const data = buffer.getChannelData(0);
    converting = converting.then(() => new Promise((done) => {
      let at = 0;
      const slice = () => {
        const end = Math.min(samples.length, at + SAMPLES_PER_SLICE);
        for (; at < end; ++at) data[at] = samples[at] / 32768;
        if (at < samples.length) setTimeout(slice, 0);
        else done(buffer);
      };
      slice();
    }));
    return converting;
  }

  // The synthesized sounds kept in the browser's storage (the Cache API) for
  // the next visit: the game's list of sounds, then each one's samples (kept
  // by the worker that rendered it, off the page's thread). A
  // new build's offline copy clears them with the rest of the old copy
  // (sw.js).
  const SOUND_CACHE = 'vimbo-sounds';
  async function keptSounds() {
    try {
      const c = await caches.open(SOUND_CACHE);
      const list = await c.match('sounds/order');
      if (!list) return null;
      const order = (await list.text()).split('\n').filter((n) => n);
      const kept = [];
      for (const name of order) {
        const r = await c.match('sounds/' + encodeURIComponent(name));
        if (!r) return null;
        kept.push({ name, samples: new Int16Array(await r.arrayBuffer()) });
      }
      return kept;
    } catch (e) {
      return null;  // no storage (a private window, an old browser): synthesized again
    }
  }
  // The list as it is now: the synthesizer's queue takes names off it.
  function keepSoundOrder(order) {
    if (!('caches' in window)) return;
    const list = order.join('\n');
    caches.open(SOUND_CACHE)
      .then((c) => c.put('sounds/order', new Response(list)))
      .catch(() => {});
  }
  // The sounds of the last visit when they were all kept, handed over a few
  // at a time so that no slice of the page's thread runs long; else synthesized.
  function soundsFromStorageOrSynthesized() {
    const began = performance.now();
    const PER_SLICE = 4;
    keptSounds().then((kept) => {
      if (!kept) { synthesize(); return; }
      const give = () => {
        for (const { name, samples } of kept.splice(0, PER_SLICE)) {
          audio.arrived(name, samples);
          page.synthesized += 1;
          page.soundsKept += 1;
        }
        if (kept.length) setTimeout(give, 0);
        else page.synthMs = performance.now() - began;
      };
      give();
    });
  }

  // The synthesizer compiled once, off the page's thread, for every worker
  // (each fetching it again would download it once a worker); null when
  // this browser cannot hand one over, and each worker fetches its own.
  function synthesizerModule() {
    if (!window.WebAssembly || !WebAssembly.compile) return Promise.resolve(null);
    const fetched = fetch('vimbo_synth.wasm');
    const compiled = WebAssembly.compileStreaming
      ? WebAssembly.compileStreaming(fetched)
      : fetched.then((r) => r.arrayBuffer()).then((b) => WebAssembly.compile(b));
    return compiled.catch(() => null);
  }

  // Every sound is rendered by our synthesizer in workers, the short effects
  // first, then the songs in the order the game plays them.
  function synthesize() {
    const began = performance.now();
    const module = synthesizerModule();
    let order = null;
    const workers = Math.max(1, Math.min(MAX_SYNTH_WORKERS, (navigator.hardwareConcurrency || 2) - 1));
    let left = null;
    const next = (w) => {
      const name = order.shift();
      w.postMessage(name || null);  // null: no more; it ends once its sounds are kept
    };
    for (let i = 0; i < workers; ++i) {
      const w = new Worker('synth_worker.js');
      module.then((m) => {
        try {
          w.postMessage({ module: m, keepIn: SOUND_CACHE });
        } catch (e) {
          w.postMessage({ module: null, keepIn: SOUND_CACHE });
        }
      });
      w.onerror = () => warn('the sound synthesizer failed; the game runs silent');
      w.onmessage = (e) => {
        if (e.data.order) {
          if (!order) { order = e.data.order; left = order.length; keepSoundOrder(order); }
        } else {
          audio.arrived(e.data.name, e.data.samples);
          page.synthesized += 1;
          if (--left === 0) page.synthMs = performance.now() - began;
        }
        if (order) next(w);
        else setTimeout(() => next(w), 0);
      };
    }
  }

  // ------------------------------------------------------------ input
  function send(type, x, y, key) {
    if (page.game) page.game._vimbo_web_input(type, x, y, key);
  }
  function fieldPoint(e) {
    const r = canvas.getBoundingClientRect();
    const x = ((e.clientX - r.left) * FIELD_W) / r.width;
    const y = ((e.clientY - r.top) * FIELD_H) / r.height;
    page.lastTouch = { x, y };
    return page.lastTouch;
  }
  let finger = null;  // the pointer that is the touch; others are ignored
  let firstTouch = true;
  function gesture() {
    audio.unlock();
    if (!firstTouch || scripted) return;
    firstTouch = false;
    const root = document.documentElement;
    if (document.fullscreenEnabled && !document.fullscreenElement && root.requestFullscreen) {
      root.requestFullscreen({ navigationUI: 'hide' })
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock('portrait'))
        .catch(() => {});
    }
  }
  canvas.addEventListener('pointerdown', (e) => {
    e.preventDefault();
    gesture();
    if (finger !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    finger = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* already gone */ }
    const p = fieldPoint(e);
    send(INPUT.down, p.x, p.y, 0);
  });
  canvas.addEventListener('pointermove', (e) => {
    if (finger !== null ? e.pointerId !== finger : e.pointerType !== 'mouse') return;
    const p = fieldPoint(e);
    send(INPUT.move, p.x, p.y, 0);
  });
  const release = (e) => {
    if (e.pointerId !== finger) return;
    finger = null;
    const p = fieldPoint(e);
    send(INPUT.up, p.x, p.y, 0);
  };
  canvas.addEventListener('pointerup', release);
  canvas.addEventListener('pointercancel', release);
  // No scrolling, zooming or menus by gestures.
  for (const type of ['touchstart', 'touchmove', 'gesturestart', 'dblclick', 'contextmenu']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }
  window.addEventListener('keydown', (e) => {
    if (!(e.key in KEYS)) return;
    e.preventDefault();
    gesture();
    if (!e.repeat) send(INPUT.keyDown, 0, 0, KEYS[e.key]);
  });
  window.addEventListener('keyup', (e) => {
    if (!(e.key in KEYS)) return;
    e.preventDefault();
    send(INPUT.keyUp, 0, 0, KEYS[e.key]);
  });
  // Hidden or out of focus: the operating system sent the game away.
  document.addEventListener('visibilitychange', () => {
    if (document.hidden) send(INPUT.background, 0, 0, 0);
  });
  window.addEventListener('blur', () => send(INPUT.background, 0, 0, 0));
  // A phone's back key goes back in the page's history: one step is kept
  // in hand and each use of it is the game's back key.
  if (!scripted && history.pushState) {
    history.pushState({ vimbo: true }, '');
    window.addEventListener('popstate', () => {
      send(INPUT.keyDown, 0, 0, BACK_KEY);
      send(INPUT.keyUp, 0, 0, BACK_KEY);
      history.pushState({ vimbo: true }, '');
    });
  }

  // ------------------------------------------------------------ storage
  // Stored values are texts; the game reads and writes bytes. A text goes
  // as UTF-8, with a lone surrogate as its own three bytes (which no
  // UTF-8 reader takes, so the game sees that line as damaged) and back
  // again: a damaged value is kept exactly as it was.
  function textToBytes(s) {
    const out = [];
    for (let i = 0; i < s.length; ++i) {
      let c = s.charCodeAt(i);
      if (c >= 0xd800 && c <= 0xdbff && i + 1 < s.length) {
        const d = s.charCodeAt(i + 1);
        if (d >= 0xdc00 && d <= 0xdfff) { c = 0x10000 + ((c - 0xd800) << 10) + (d - 0xdc00); ++i; }
      }
      if (c < 0x80) out.push(c);
      else if (c < 0x800) out.push(0xc0 | (c >> 6), 0x80 | (c & 63));
      else if (c < 0x10000) out.push(0xe0 | (c >> 12), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
      else out.push(0xf0 | (c >> 18), 0x80 | ((c >> 12) & 63), 0x80 | ((c >> 6) & 63), 0x80 | (c & 63));
    }
    return Uint8Array.from(out);
  }
  function bytesToText(bytes) {
    const units = [];
    for (let i = 0; i < bytes.length;) {
      const b = bytes[i];
      const n = b < 0x80 ? 1 : (b & 0xe0) === 0xc0 ? 2 : (b & 0xf0) === 0xe0 ? 3 : (b & 0xf8) === 0xf0 ? 4 : 0;
      let c = n === 1 ? b : n === 2 ? b & 0x1f : n === 3 ? b & 0x0f : b & 0x07;
      let ok = n > 0 && i + n <= bytes.length;
      for (let k = 1; ok && k < n; ++k) {
        ok = (bytes[i + k] & 0xc0) === 0x80;
        c = (c << 6) | (bytes[i + k] & 63);
      }
      if (!ok) { units.push(0xfffd); ++i; continue; }
      if (c >= 0x10000) units.push(0xd800 + ((c - 0x10000) >> 10), 0xdc00 + ((c - 0x10000) & 0x3ff));
      else units.push(c);
      i += n;
    }
    let text = '';
    for (let i = 0; i < units.length; i += 4096) text += String.fromCharCode(...units.slice(i, i + 4096));
    return text;
  }

  // One tab plays at a time: it holds the lock on the saves for as long as
  // it is open. Another tab says so and offers to play there instead; when
  // it takes over, the first stops saving and says where the game went.
  const SAVES_LOCK = 'vimbo-saves';
  const TAKE_OVER = 'vimbo-take-over';  // in sessionStorage: a reload that takes over
  const RELEASE_WAIT_MS = 1500;
  const channel = window.BroadcastChannel ? new BroadcastChannel(SAVES_LOCK) : null;
  let ownsSaves = !watching;
  const elsewhere = document.getElementById('elsewhere');
  function showElsewhere(text, onPlayHere) {
    document.getElementById('loading').hidden = true;
    elsewhere.firstElementChild.textContent = text;
    elsewhere.hidden = false;
    elsewhere.querySelector('button').onclick = onPlayHere;
  }
  function holdSaves(options) {
    return new Promise((resolve) => {
      navigator.locks.request(SAVES_LOCK, options, (lock) => {
        resolve(lock !== null);
        return lock === null ? null : new Promise(() => {});  // held while the page lives
      }).catch(() => {
        // Taken over by another tab.
        ownsSaves = false;
        if (channel) channel.postMessage('released');
        showElsewhere('Vimbo sigue en otra pestaña: esta ya no guarda nada.', () => {
          sessionStorage.setItem(TAKE_OVER, '1');
          location.reload();
        });
      });
    });
  }
  async function takeOver() {
    const released = new Promise((resolve) => {
      if (channel) channel.onmessage = (e) => { if (e.data === 'released') resolve(); };
      setTimeout(resolve, RELEASE_WAIT_MS);
    });
    await holdSaves({ steal: true });
    await released;  // the other tab's last save is in
  }
  // Resolves once this tab may read and write the saves.
  function waitForTheSaves() {
    if (watching) return Promise.resolve();
    if (!navigator.locks) {
      warn('this browser cannot keep a second tab from playing at the same time');
      return Promise.resolve();
    }
    if (sessionStorage.getItem(TAKE_OVER)) {
      sessionStorage.removeItem(TAKE_OVER);
      return takeOver();
    }
    return holdSaves({ ifAvailable: true }).then((held) => held || new Promise((resolve) => {
      showElsewhere('Vimbo está abierto en otra pestaña.', () => {
        elsewhere.hidden = true;
        document.getElementById('loading').hidden = false;
        takeOver().then(resolve);
      });
    }));
  }

  page.storageNames = function () {
    const names = [];
    try {
      for (let i = 0; i < localStorage.length; ++i) {
        const k = localStorage.key(i);
        if (k && k.startsWith(STORAGE_PREFIX)) names.push(k.slice(STORAGE_PREFIX.length));
      }
    } catch (e) {
      warn('the browser keeps no storage for this page; nothing will be saved');
    }
    return names;
  };
  // A stored file's bytes, or null.
  page.storageGet = function (name) {
    let text = null;
    try { text = localStorage.getItem(STORAGE_PREFIX + name); } catch (e) { return null; }
    return text === null ? null : textToBytes(text);
  };
  page.storagePut = function (name, bytes) {
    if (!ownsSaves) return false;
    try { localStorage.setItem(STORAGE_PREFIX + name, bytesToText(bytes)); return true; } catch (e) { return false; }
  };

  // ------------------------------------------------------------ network
  function timeoutSignal(ms) {
    if (window.AbortSignal && AbortSignal.timeout) return AbortSignal.timeout(ms);
    const c = new AbortController();
    setTimeout(() => c.abort(), ms);
    return c.signal;
  }
  // A POST with `body` (bytes, or null for none); done(status, code, bytes).
  page.httpPost = function (url, timeoutMs, done, body = null) {
    const none = new Uint8Array(0);
    const request = { method: 'POST', signal: timeoutSignal(timeoutMs), cache: 'no-store' };
    if (body !== null) {
      request.body = body;
      request.headers = { 'Content-Type': 'text/plain; charset=utf-8' };
    }
    fetch(url, request)
      .then((r) => r.arrayBuffer().then((reply) => {
        if (!r.ok) {
          warn(`HTTP request to ${new URL(url).host} was answered with code ${r.status}`);
          done(r.status, r.status, none);
        } else if (reply.byteLength > MAX_REPLY_BYTES) {
          warn(`HTTP request to ${new URL(url).host} failed: the reply is larger than 1 MiB`);
          done(-1, r.status, none);
        } else {
          done(0, r.status, new Uint8Array(reply));
        }
      }))
      .catch((e) => {
        warn(`HTTP request failed: ${e && e.name ? e.name : e}`);
        done(-1, 0, none);
      });
  };
  // The text of a replay to watch: done(null, text) or done(why, null). A
  // URL given in the page's address must be of this page's own site.
  const MAX_REPLAY_BYTES = 4 << 20;  // as the game reads them
  page.fetchReplay = function (address, sameOriginOnly, timeoutMs, done) {
    let url;
    try { url = new URL(address, location.href); } catch (e) { done('La dirección de la repetición no es válida.', null); return; }
    if ((sameOriginOnly && url.origin !== location.origin) || !/^https?:$/.test(url.protocol)) {
      done('Solo se pueden ver repeticiones de este mismo sitio.', null);
      return;
    }
    fetch(url.href, { cache: 'no-cache', signal: timeoutSignal(timeoutMs), credentials: 'omit' })
      .then((r) => {
        if (r.status === 404) return done('No existe ninguna repetición con ese número.', null);
        if (!r.ok) return done(`El servidor contestó con el código ${r.status}.`, null);
        return r.arrayBuffer().then((b) => (b.byteLength > MAX_REPLAY_BYTES
          ? done('Esta repetición es demasiado grande.', null)
          : done(null, new Uint8Array(b))));
      })
      .catch(() => done('No se pudo descargar la repetición.', null));
  };
  const probes = new Map();  // host -> { online, asking }
  page.probe = function (host, timeoutMs) {
    let p = probes.get(host);
    if (!p) { p = { online: navigator.onLine !== false, asking: false }; probes.set(host, p); }
    if (!p.asking) {
      p.asking = true;
      fetch(`https://${host}/`, { mode: 'no-cors', cache: 'no-store', signal: timeoutSignal(timeoutMs) })
        .then(() => { p.online = true; }, () => { p.online = false; })
        .finally(() => { p.asking = false; });
    }
    return p.online;
  };
  page.openTab = function (url) { window.open(url, '_blank', 'noopener,noreferrer'); };

  // ------------------------------------------------------------ dialogs
  const box = document.getElementById('message');
  const shown = [];
  function showNext() {
    box.hidden = shown.length === 0;
    if (shown.length) box.firstElementChild.textContent = shown[0];
  }
  box.addEventListener('pointerup', (e) => { e.stopPropagation(); shown.shift(); showNext(); });
  page.message = function (text) { shown.push(text); showNext(); };

  // ------------------------------------------------------------ a replay watched
  // What the watched replay came to, or why it cannot be watched; its button
  // starts the game itself.
  const note = document.getElementById('replay-note');
  page.replayNote = function (text) {
    document.getElementById('loading').hidden = true;
    note.firstElementChild.textContent = text;
    note.hidden = false;
  };
  note.querySelector('button').addEventListener('click', () => {
    location.href = location.pathname;
  });

  // ------------------------------------------------------------ the run
  // The offline copy downloads every file of the build: it begins once the
  // first frame is in, so that it never slows what that frame needs.
  function keepOfflineCopy() {
    if ('serviceWorker' in navigator && !params.has('nosw')) {
      navigator.serviceWorker.register('sw.js').catch(() => warn('no offline copy (service worker refused)'));
    }
  }
  page.firstFrame = function () {
    page.firstFrameMs = performance.now();
    document.getElementById('loading').hidden = true;
    keepOfflineCopy();
    if (!scripted) {
      soundsFromStorageOrSynthesized();
      loadPicturesAhead();
    }
  };
  page.finished = function (report) {
    page.report = report;
    page.done = true;
    let quit = false;
    try { quit = JSON.parse(report).quit === true; } catch (e) { /* figures, not a report */ }
    if (quit) farewell();
  };

  // The player said yes to leaving: the sounds stop and a button starts the
  // game again, since a page cannot close its own tab.
  const farewellBox = document.getElementById('farewell');
  function farewell() {
    if (audio.ctx) audio.ctx.suspend();
    farewellBox.hidden = false;
  }
  farewellBox.querySelector('button').addEventListener('click', () => location.reload());

  function fetchText(url) {
    return fetch(url, { cache: 'no-cache' }).then((r) => (r.ok ? r.text() : null), () => null);
  }
  // Whether the build, or the server, has a settings.ini: a page without one
  // does not ask for it.
  function withSettings() {
    return fetch('page.json', { cache: 'no-cache' })
      .then((r) => (r.ok ? r.json() : {}), () => ({}))
      .then((p) => p.settings === true, () => false);
  }

  async function boot() {
    // The lock is asked for while the rest loads; the game starts with it.
    const saves = waitForTheSaves();
    const [names, fonts, settings, script] = await Promise.all([
      fetch('sprites.json').then((r) => r.json()),
      fetch('fonts.json').then((r) => r.json()),
      withSettings().then((has) => (has ? fetchText('settings.ini') : null)),
      params.has('script') ? fetchText(params.get('script')) : Promise.resolve(null),
    ]);
    if (settings !== null) page.files.settings = settings;
    if (script !== null) page.files.script = script;
    for (const [family, file] of Object.entries(fonts)) fontFiles.set(family, file);
    sprites = new Set(names);
    await Promise.all([...fontFiles.keys()].map(loadFamily));
    if (scripted) await loadAllPictures(PICTURES_AT_ONCE);
    window.Module = {
      canvas,
      print: (t) => console.log(t),
      // Playing without a scoreboard is how the game comes: no warning.
      printErr: (t) => (/^vimbo: playing offline/.test(t) ? console.info(t) : console.warn(t)),
      onRuntimeInitialized() { page.game = window.Module; },
    };
    page.game = null;
    await saves;
    const s = document.createElement('script');
    s.src = 'vimbo.js';
    document.body.appendChild(s);
  }
  boot().catch((e) => {
    document.getElementById('loading').textContent = 'Vimbo no pudo cargar: ' + e;
    console.error(e);
  });
})();
