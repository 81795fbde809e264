// The peer: what an implementer would otherwise pick, SDL2's software surfaces. Every
// surface of the display gets an 8-bit SDL twin with one shared palette, so copies
// between them need no colour mapping, and a recorded frame is replayed on the twins
// through SDL_BlitSurface. Two ways of using SDL:
// - the fair peer, as an SDL user who knows it would: the images that never change get
//   a second, keyed twin with SDL_RLEACCEL for their keyed copies, so no key is ever
//   switched and each twin keeps its blit map; the fills are memsets;
// - the naive peer: one twin per surface whose key is switched when the other kind of
//   copy comes (the font, keyed for the writer and opaque for the scroller), no RLE,
//   and the fills by SDL_FillRect, whose streaming stores bypass the cache and are slow
//   on some machines.
#pragma once
#include "bench/recorder.h"

#include <SDL.h>

// Twins of every surface of the display; false when SDL cannot make them.
bool start_peer();
void release_peer();
SDL_Surface* peer_of(const Surface* surface);
// Our palette and pixels into the twins, with our colour keys.
void sync_peer();
enum PeerKind : int32_t { fair_peer, naive_peer };
void replay_on_peer(const FrameOps& ops, PeerKind kind);
// SDL_BlitSurface of `rect` of the source's twin to (x, y), keyed or opaque.
void peer_copy(SDL_Surface* target, const Surface* source, const Rect& rect, int32_t x, int32_t y, bool keyed,
               PeerKind kind);
// The fair peer's fill: memset row by row.
void memset_fill(SDL_Surface* target, const Rect& rect, uint8_t index);
// SDL has no adding blit: the peer adds window 2 with a plain loop on the locked twins.
void peer_add(SDL_Surface* target, int32_t x, int32_t y, SDL_Surface* source, const Rect& rect);
// SDL's own 8-to-32-bit conversion of the back buffer's twin into `argb` (ARGB8888).
void peer_convert(SDL_Surface* argb);
