// The page's side of the browser host: functions of our JavaScript library
// (vimbo_library.js) that the C++ host calls. Texts go as UTF-8; a returned
// char* is malloc'd by the library and freed by the caller.
#pragma once

extern "C" {
// ---- the field's canvas, in field units
void vimbo_js_begin_frame(int r, int g, int b);
int vimbo_js_image(const char* file);
double vimbo_js_image_width(int image);
double vimbo_js_image_height(int image);
void vimbo_js_draw_image(int image, double x, double y, double w, double h, double origin_x,
                         double origin_y, int flip_x, int flip_y, double angle, double alpha);
void vimbo_js_rect(double x, double y, double w, double h, int r, int g, int b, double alpha,
                   int outline);
void vimbo_js_text(const char* family, double size, const char* text, double x, double y, int align,
                   int r, int g, int b, double alpha);
int vimbo_js_load_font(const char* family, const char* file);
int vimbo_js_pictures_pending();
void vimbo_js_snapshot(int frame);

// ---- sound
void vimbo_js_sound_play(const char* name, int loop);
void vimbo_js_sound_stop(const char* name);
void vimbo_js_sound_pause(const char* name);
void vimbo_js_sound_resume(const char* name);
void vimbo_js_sound_fade(const char* name, double volume, int ms);
void vimbo_js_sound_master(double volume);

// ---- saved files in the browser's storage, as bytes with their length
char* vimbo_js_storage_names();
// Null when the storage holds no such file; otherwise its bytes, their
// number in *length.
char* vimbo_js_storage_get(const char* name, int* length);
int vimbo_js_storage_put(const char* name, const char* bytes, int length);

// ---- network, pages, dialogs
void vimbo_js_http_post(int id, const char* url, int timeout_ms);
void vimbo_js_http_post_body(int id, const char* url, const char* body, int length, int timeout_ms);
// Fetches a replay to watch; it comes back through vimbo_web_replay_arrived.
// With same_origin_only, a URL of another site is refused.
void vimbo_js_fetch_replay(const char* url, int same_origin_only, int timeout_ms);
int vimbo_js_probe(const char* host, int timeout_ms);
void vimbo_js_open_tab(const char* url);
void vimbo_js_message(const char* text);
void vimbo_js_alert(const char* text);
char* vimbo_js_prompt(const char* question, const char* fallback);

// ---- the device: its first language ("en-GB"), whether it asks for
// reduced motion, and a buzz on a touch device that has one
char* vimbo_js_device_language();
int vimbo_js_reduced_motion();
void vimbo_js_vibrate(int ms);

// ---- the page
char* vimbo_js_query(const char* name);
char* vimbo_js_file(const char* name);
void vimbo_js_first_frame();
void vimbo_js_finished(const char* report);
// A line over the page about the replay watched: how it ended, or why it
// cannot be watched.
void vimbo_js_replay_note(const char* text);
// Whether a replay is being shown (VimboPage.showingReplay).
void vimbo_js_showing_replay(int showing);
}
