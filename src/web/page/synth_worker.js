// Renders the game's sounds with our synthesizer (vimbo_synth.wasm), one
// name at a time, off the page's main thread. The page fetches and compiles
// the synthesizer once and hands the compiled module to each worker (null:
// the worker fetches it itself).
'use strict';
importScripts('vimbo_synth.js');

// A sound's samples kept in the browser's storage for the next visit, in
// the cache the page names.
// The worker ends when the page has no more names, once these are in.
const keeping = [];
function keep(cache, name, samples) {
  if (!cache || !self.caches) return;
  const bytes = samples.slice().buffer;
  keeping.push(caches.open(cache)
    .then((c) => c.put('sounds/' + encodeURIComponent(name), new Response(bytes)))
    .catch(() => {}));
}

function run(m, cache) {
  const text = (ptr) => {
    let s = '';
    for (let i = ptr; m.HEAPU8[i] !== 0; ++i) s += String.fromCharCode(m.HEAPU8[i]);
    return s;
  };
  postMessage({ order: text(m._vimbo_synth_order()).split('\n').filter((n) => n) });
  onmessage = (e) => {
    if (e.data === null) {
      Promise.all(keeping).then(() => close());
      return;
    }
    const name = String(e.data);
    const p = m._malloc(name.length + 1);
    for (let i = 0; i < name.length; ++i) m.HEAPU8[p + i] = name.charCodeAt(i) & 0x7f;
    m.HEAPU8[p + name.length] = 0;
    const count = m._vimbo_synth_render(p);
    m._free(p);
    const at = m._vimbo_synth_samples() >> 1;
    const samples = m.HEAP16.slice(at, at + count);
    keep(cache, name, samples);
    postMessage({ name, samples }, [samples.buffer]);
  };
}

onmessage = (e) => {
  const compiled = e.data && e.data.module;
  const options = {};
  if (compiled instanceof WebAssembly.Module) {
    options.instantiateWasm = (imports, done) => {
      WebAssembly.instantiate(compiled, imports).then((instance) => done(instance, compiled));
      return {};
    };
  }
  onmessage = null;
  const cache = e.data && e.data.keepIn;
  VimboSynth(options).then((m) => run(m, cache));
};
