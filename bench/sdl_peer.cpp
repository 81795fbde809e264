/*
 * Keeps a table that pairs each display surface with one or two SDL surfaces, and replays recorded
 * drawing calls on them. start_peer fills the table once the display's surfaces exist, and
 * sync_peer then brings palette, pixels and keys over before a replay. Each recorded operation
 * names our surfaces; replay finds their twins and hands over to a fill, a copy or the add, with
 * the peer kind choosing between the two ways of filling and of keyed copying. The table, its
 * count and the palette are shared by all of this until release_peer clears them.
 */
#include "bench/sdl_peer.h"
#include "display/display.h"

#include <cstdio>
#include <cstring>

namespace {

// The table owns the two SDL surfaces and release_peer frees them; `ours` is only borrowed and
// serves as the search key. `keyed` stays null for surfaces without a colour key and for those the
// frame draws into.
struct Twin {
    const Surface* ours;
    SDL_Surface* peer;
    SDL_Surface* keyed; // the fair peer's RLE twin for keyed copies, images only
};

constexpr int32_t max_twins = 32;
Twin twins[max_twins];
int32_t twin_count = 0;
SDL_Palette* shared_palette = nullptr;

// Needs shared_palette to exist already. If the palette cannot be attached, the half-made surface
// is freed; SDL_FreeSurface ignores null, so a failed creation takes the same path.
SDL_Surface* make_twin(const Surface* ours)
{
    SDL_Surface* peer = SDL_CreateRGBSurfaceWithFormat(0, ours->width, ours->height, 8, SDL_PIXELFORMAT_INDEX8);
    if (peer && SDL_SetSurfacePalette(peer, shared_palette) == 0) return peer;
    SDL_FreeSurface(peer);
    return nullptr;
}

// Images are drawn from, never into; the surfaces the frame draws into change.
bool is_image(const Surface* surface)
{
    return surface != display.back_buffer && surface != display.scroll_surface && surface != display.writer_surface;
}

bool add_twin(const Surface* ours)
{
    // A null slot or a surface already in the table counts as done, so the same surface listed
    // twice gets one entry.
    if (!ours || peer_of(ours)) return true;
    if (twin_count == max_twins) return false;
    Twin twin{ours, make_twin(ours), nullptr};
    if (!twin.peer) return false;
    // Entered in the table before the keyed twin is tried, so release_peer also frees what was
    // made when a later step fails.
    twins[twin_count++] = twin;
    if (!is_image(ours) || !ours->has_colour_key) return true;
    twins[twin_count - 1].keyed = twin.keyed = make_twin(ours);
    // Key and RLE are set once here; sync_peer refreshes only the pixels of this twin.
    return twin.keyed && SDL_SetColorKey(twin.keyed, SDL_TRUE, ours->colour_key) == 0 &&
           SDL_SetSurfaceRLE(twin.keyed, 1) == 0;
}

const Twin* twin_of(const Surface* surface)
{
    for (int32_t i = 0; i < twin_count; ++i)
        if (twins[i].ours == surface) return &twins[i];
    return nullptr;
}

void copy_palette()
{
    SDL_Color colours[256];
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = display.display_palette->entries[i];
        // Alpha 255 makes every entry opaque for the conversion to ARGB.
        colours[i] = {e.red, e.green, e.blue, 255};
    }
    SDL_SetPaletteColors(shared_palette, colours, 0, 256);
}

// Through a lock, which undoes an RLE twin's encoding; SDL encodes it again at its next copy.
void copy_pixels(const Surface& ours, SDL_Surface* peer)
{
    SDL_LockSurface(peer);
    // Row by row, because our pitch and SDL's may differ; only the visible width is copied, not
    // the padding.
    for (int32_t y = 0; y < ours.height; ++y)
        std::memcpy(static_cast<uint8_t*>(peer->pixels) + static_cast<size_t>(y) * peer->pitch,
                    &ours.pixels[static_cast<size_t>(y) * ours.pitch], static_cast<size_t>(ours.width));
    SDL_UnlockSurface(peer);
}

// SDL keeps the key with the surface: a twin copied both ways has it switched when the
// other kind of copy comes, which makes SDL rebuild the twin's blit map.
void use_key(SDL_Surface* surface, bool keyed, uint8_t key)
{
    // Compares only whether a key is set, not its value; sync_peer is what sets the value. When
    // the state already fits, SDL is not called and the blit map survives.
    if ((SDL_HasColorKey(surface) == SDL_TRUE) != keyed) SDL_SetColorKey(surface, keyed ? SDL_TRUE : SDL_FALSE, key);
}

SDL_Rect sdl_rect(const Rect& r)
{
    // Our right and bottom are exclusive, SDL wants sizes: {42, 0, 84, 38} becomes x 42, y 0,
    // width 42, height 38.
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void replay(const DrawOp& op, PeerKind kind)
{
    SDL_Surface* target = peer_of(op.target);
    SDL_Rect rect = sdl_rect(op.rect);
    if (op.kind == op_fill && kind == naive_peer) {
        SDL_FillRect(target, &rect, op.index);
        return;
    }
    if (op.kind == op_fill) {
        memset_fill(target, op.rect, op.index);
        return;
    }
    // The add is the same loop for both kinds, so `kind` plays no part in it.
    if (op.kind == op_add) {
        peer_add(target, op.x, op.y, peer_of(op.source), op.rect);
        return;
    }
    peer_copy(target, op.source, op.rect, op.x, op.y, op.keyed, kind);
}

} // namespace

bool start_peer()
{
    // The palette comes first because make_twin attaches it to each surface. After the first
    // failure the remaining twins are not tried, and release_peer can free those already made.
    if (SDL_Init(0) != 0) return false;
    shared_palette = SDL_AllocPalette(256);
    if (!shared_palette) return false;
    copy_palette();
    bool made = add_twin(display.back_buffer) && add_twin(display.scroll_surface) &&
                add_twin(display.writer_surface) && add_twin(display.ring_surface) &&
                add_twin(display.logo_surface) && add_twin(display.font_surface) && add_twin(display.tag_surface);
    for (const Surface* bubble : display.bubble_surface) made = made && add_twin(bubble);
    for (const Surface* fish : display.fish_surface) made = made && add_twin(fish);
    return made;
}

void release_peer()
{
    // Twins go before the palette they share, and SDL_Quit comes last. Resetting count and pointer
    // leaves the table ready for another start_peer.
    for (int32_t i = 0; i < twin_count; ++i) {
        SDL_FreeSurface(twins[i].peer);
        SDL_FreeSurface(twins[i].keyed);
    }
    twin_count = 0;
    if (shared_palette) SDL_FreePalette(shared_palette);
    shared_palette = nullptr;
    SDL_Quit();
}

SDL_Surface* peer_of(const Surface* surface)
{
    const Twin* twin = twin_of(surface);
    return twin ? twin->peer : nullptr;
}

void sync_peer()
{
    copy_palette();
    for (int32_t i = 0; i < twin_count; ++i) {
        const Surface& ours = *twins[i].ours;
        copy_pixels(ours, twins[i].peer);
        // Puts every plain twin's key back to the display's setting, undoing switches left by
        // earlier copies.
        SDL_SetColorKey(twins[i].peer, ours.has_colour_key ? SDL_TRUE : SDL_FALSE, ours.colour_key);
        if (twins[i].keyed) copy_pixels(ours, twins[i].keyed);
    }
}

void replay_on_peer(const FrameOps& ops, PeerKind kind)
{
    for (int32_t i = 0; i < ops.count; ++i) replay(ops.ops[i], kind);
}

void peer_copy(SDL_Surface* target, const Surface* source, const Rect& rect, int32_t x, int32_t y, bool keyed,
               PeerKind kind)
{
    // The source must already have a twin, as the entry is used without a test.
    const Twin* twin = twin_of(source);
    // A keyed copy by the fair peer falls back to the plain twin when the source has no keyed one,
    // and then switches its key like the naive peer.
    SDL_Surface* from = kind == fair_peer && keyed ? twin->keyed : nullptr;
    if (!from) {
        from = twin->peer;
        use_key(from, keyed, source->colour_key);
    }
    SDL_Rect area = sdl_rect(rect);
    SDL_Rect at{x, y, area.w, area.h};
    SDL_BlitSurface(from, &area, target, &at);
}

void memset_fill(SDL_Surface* target, const Rect& rect, uint8_t index)
{
    // Whole rows end to end, as the frame's clear: one memset.
    if (rect.left == 0 && rect.right == target->pitch) {
        // With a pitch of 640, a 640x480 clear is a single memset of 307200 bytes.
        std::memset(static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(rect.top) * target->pitch, index,
                    static_cast<size_t>(rect.bottom - rect.top) * target->pitch);
        return;
    }
    for (int32_t y = rect.top; y < rect.bottom; ++y)
        std::memset(static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y) * target->pitch + rect.left, index,
                    static_cast<size_t>(rect.right - rect.left));
}

// Nothing is clipped here, so the rectangle must lie inside the source and its landing place
// inside the target. Sums wrap at 256: 200 + 100 gives 44.
void peer_add(SDL_Surface* target, int32_t x, int32_t y, SDL_Surface* source, const Rect& rect)
{
    SDL_LockSurface(target);
    SDL_LockSurface(source);
    const int32_t width = rect.right - rect.left;
    for (int32_t r = 0; r < rect.bottom - rect.top; ++r) {
        uint8_t* to = static_cast<uint8_t*>(target->pixels) + static_cast<size_t>(y + r) * target->pitch + x;
        const uint8_t* from =
            static_cast<const uint8_t*>(source->pixels) + static_cast<size_t>(rect.top + r) * source->pitch + rect.left;
        // Adding a zero changes nothing, so no test is needed; the compiler vectorises this.
        for (int32_t k = 0; k < width; ++k) to[k] = static_cast<uint8_t>(to[k] + from[k]);
    }
    SDL_UnlockSurface(source);
    SDL_UnlockSurface(target);
}

void peer_convert(SDL_Surface* argb)
{
    SDL_BlitSurface(peer_of(display.back_buffer), nullptr, argb, nullptr);
}
