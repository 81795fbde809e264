// The peer: what an implementer would otherwise pick, SDL2's software surfaces. Every
// surface of the display gets an 8-bit SDL twin with one shared palette, so copies
// between them need no colour mapping, and a recorded frame is replayed on the twins
// through SDL_FillRect and SDL_BlitSurface.
#pragma once
#include "bench/recorder.h"

#include <SDL.h>

// Twins of every surface of the display; false when SDL cannot make them.
bool start_peer();
void release_peer();
SDL_Surface* peer_of(const Surface* surface);
// Our palette and pixels into the twins, with our colour keys.
void sync_peer();
// SDL_FillRect fills 8-bit surfaces with streaming stores that bypass the cache, slow
// on some machines; the peer may fill with memset instead, to show the blits alone.
enum PeerFills : int32_t { sdl_fills, memset_fills };
void replay_on_peer(const FrameOps& ops, PeerFills fills = sdl_fills);
// SDL_BlitSurface of `rect` of the source's twin to (x, y), keyed or opaque.
void peer_copy(SDL_Surface* target, const Surface* source, const Rect& rect, int32_t x, int32_t y, bool keyed);
// SDL has no adding blit: the peer adds window 2 with a plain loop on the locked twins.
void peer_add(SDL_Surface* target, int32_t x, int32_t y, SDL_Surface* source, const Rect& rect);
// SDL's own 8-to-32-bit conversion of the back buffer's twin into `argb` (ARGB8888).
void peer_convert(SDL_Surface* argb);
