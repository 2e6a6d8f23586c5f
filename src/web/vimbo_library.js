// The C++ host's calls into the page (src/web/js_bridge.hpp): thin wrappers
// over VimboPage (page/page.js), which holds the canvas, the sounds, the
// storage and the network. Texts cross as UTF-8, saved files as bytes with
// their length; what is handed to C++ is malloc'd here and freed there.
mergeInto(LibraryManager.library, {
  $vimboCText__deps: ['malloc'],
  $vimboCText: function (s) {
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
  },

  vimbo_js_begin_frame: function (r, g, b) { VimboPage.beginFrame(r, g, b); },
  vimbo_js_image: function (file) { return VimboPage.image(UTF8ToString(file)); },
  vimbo_js_image_width: function (id) { return VimboPage.imageSize(id)[0]; },
  vimbo_js_image_height: function (id) { return VimboPage.imageSize(id)[1]; },
  vimbo_js_draw_image: function (id, x, y, w, h, ox, oy, fx, fy, angle, alpha) {
    VimboPage.drawImage(id, x, y, w, h, ox, oy, fx, fy, angle, alpha);
  },
  vimbo_js_rect: function (x, y, w, h, r, g, b, alpha, outline) {
    VimboPage.rect(x, y, w, h, r, g, b, alpha, outline);
  },
  vimbo_js_text: function (family, size, text, x, y, align, r, g, b, alpha) {
    VimboPage.text(UTF8ToString(family), size, UTF8ToString(text), x, y, align, r, g, b, alpha);
  },
  vimbo_js_load_font: function (family, file) {
    return VimboPage.loadFont(UTF8ToString(family), UTF8ToString(file)) ? 1 : 0;
  },
  vimbo_js_pictures_pending: function () { return VimboPage.picturesPending(); },
  vimbo_js_snapshot: function (frame) { VimboPage.snapshot(frame); },

  vimbo_js_sound_play: function (name, loop) { VimboPage.audio.play(UTF8ToString(name), loop !== 0); },
  vimbo_js_sound_stop: function (name) { VimboPage.audio.stop(UTF8ToString(name)); },
  vimbo_js_sound_pause: function (name) { VimboPage.audio.pause(UTF8ToString(name)); },
  vimbo_js_sound_resume: function (name) { VimboPage.audio.resume(UTF8ToString(name)); },
  vimbo_js_sound_fade: function (name, volume, ms) {
    VimboPage.audio.fade(UTF8ToString(name), volume, ms);
  },
  vimbo_js_sound_master: function (volume) { VimboPage.audio.master(volume); },

  vimbo_js_storage_names__deps: ['$vimboCText'],
  vimbo_js_storage_names: function () { return vimboCText(VimboPage.storageNames().join('\n')); },
  // Saved files cross as bytes with their length: a NUL byte or anything
  // else in them arrives as it is.
  vimbo_js_storage_get__deps: ['malloc'],
  vimbo_js_storage_get: function (name, lengthOut) {
    var bytes = VimboPage.storageGet(UTF8ToString(name));
    if (bytes === null) return 0;
    var p = _malloc(bytes.length + 1);
    HEAPU8.set(bytes, p);
    HEAP32[lengthOut >> 2] = bytes.length;
    return p;
  },
  vimbo_js_storage_put: function (name, bytes, length) {
    return VimboPage.storagePut(UTF8ToString(name), HEAPU8.slice(bytes, bytes + length)) ? 1 : 0;
  },

  $vimboHttpReply__deps: ['malloc', 'free'],
  $vimboHttpReply: function (id) {
    return function (status, code, bytes) {
      var p = _malloc(bytes.length + 1);
      HEAPU8.set(bytes, p);
      Module['_vimbo_web_http_reply'](id, status, code, p, bytes.length);
      _free(p);
    };
  },
  vimbo_js_http_post__deps: ['$vimboHttpReply'],
  vimbo_js_http_post: function (id, url, timeoutMs) {
    VimboPage.httpPost(UTF8ToString(url), timeoutMs, vimboHttpReply(id));
  },
  vimbo_js_http_post_body__deps: ['$vimboHttpReply'],
  vimbo_js_http_post_body: function (id, url, body, length, timeoutMs) {
    VimboPage.httpPost(UTF8ToString(url), timeoutMs, vimboHttpReply(id),
                       HEAPU8.slice(body, body + length));
  },
  // The replay to watch comes back as its bytes (ok 1) or why not (ok 0).
  vimbo_js_fetch_replay__deps: ['malloc', 'free'],
  vimbo_js_fetch_replay: function (url, sameOriginOnly, timeoutMs) {
    VimboPage.fetchReplay(UTF8ToString(url), sameOriginOnly !== 0, timeoutMs, function (why, bytes) {
      var data = why === null ? bytes : new TextEncoder().encode(why);
      var p = _malloc(data.length + 1);
      HEAPU8.set(data, p);
      Module['_vimbo_web_replay_arrived'](why === null ? 1 : 0, p, data.length);
      _free(p);
    });
  },
  vimbo_js_replay_note: function (text) { VimboPage.replayNote(UTF8ToString(text)); },
  vimbo_js_showing_replay: function (showing) { VimboPage.showingReplay = showing !== 0; },
  vimbo_js_probe: function (host, timeoutMs) {
    return VimboPage.probe(UTF8ToString(host), timeoutMs) ? 1 : 0;
  },
  vimbo_js_open_tab: function (url) { VimboPage.openTab(UTF8ToString(url)); },
  vimbo_js_message: function (text) { VimboPage.message(UTF8ToString(text)); },
  vimbo_js_alert: function (text) { window.alert(UTF8ToString(text)); },
  vimbo_js_prompt__deps: ['$vimboCText'],
  vimbo_js_prompt: function (question, fallback) {
    var answer = window.prompt(UTF8ToString(question), UTF8ToString(fallback));
    return answer === null ? 0 : vimboCText(answer);
  },

  vimbo_js_device_language__deps: ['$vimboCText'],
  vimbo_js_device_language: function () {
    var langs = navigator.languages && navigator.languages.length ? navigator.languages
                                                                  : [navigator.language || ''];
    return vimboCText(String(langs[0] || ''));
  },
  vimbo_js_reduced_motion: function () {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches
        ? 1 : 0;
  },
  vimbo_js_vibrate: function (ms) {
    if (navigator.maxTouchPoints > 0 && typeof navigator.vibrate === 'function') {
      try { navigator.vibrate(ms); } catch (e) { /* a page not yet touched may not buzz */ }
    }
  },

  vimbo_js_query__deps: ['$vimboCText'],
  vimbo_js_query: function (name) {
    var v = VimboPage.params.get(UTF8ToString(name));
    return v === null ? 0 : vimboCText(v);
  },
  vimbo_js_file__deps: ['$vimboCText'],
  vimbo_js_file: function (name) {
    var text = VimboPage.files[UTF8ToString(name)];
    return typeof text === 'string' ? vimboCText(text) : 0;
  },
  vimbo_js_first_frame: function () { VimboPage.firstFrame(); },
  vimbo_js_finished: function (report) { VimboPage.finished(UTF8ToString(report)); },
});
