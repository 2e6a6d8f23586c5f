// Renders the game's sounds with our synthesizer (vimbo_synth.wasm), one
// name at a time, off the page's main thread.
'use strict';
importScripts('vimbo_synth.js');

VimboSynth().then((m) => {
  const text = (ptr) => {
    let s = '';
    for (let i = ptr; m.HEAPU8[i] !== 0; ++i) s += String.fromCharCode(m.HEAPU8[i]);
    return s;
  };
  postMessage({ order: text(m._vimbo_synth_order()).split('\n').filter((n) => n) });
  onmessage = (e) => {
    const name = String(e.data);
    const p = m._malloc(name.length + 1);
    for (let i = 0; i < name.length; ++i) m.HEAPU8[p + i] = name.charCodeAt(i) & 0x7f;
    m.HEAPU8[p + name.length] = 0;
    const count = m._vimbo_synth_render(p);
    m._free(p);
    const at = m._vimbo_synth_samples() >> 1;
    const samples = m.HEAP16.slice(at, at + count);
    postMessage({ name, samples }, [samples.buffer]);
  };
});
