#include "platform/shared/pacing/pacer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t second_ns = 1'000'000'000;
constexpr int64_t frames_per_second = 60;
constexpr int64_t frame_ns = second_ns / frames_per_second; // for thresholds only
// A frame later than this starts the clock afresh instead of catching up, so a long
// stall (a dragged window, a busy machine) is not followed by a rush of frames.
constexpr int64_t stall_ns = 4 * frame_ns;
// Frames that are each only a little late (drawing that took longer than a period for
// a while) are made up when drawing is quick again, up to this much lateness.
constexpr int64_t longest_catch_up_ns = second_ns / 2;
// Within this share of a whole number of refreshes per frame, frames are held.
constexpr double whole_tolerance = 0.005;

int64_t due_ns(const Pacer& pacer)
{
    return pacer.anchor_ns + pacer.due_count * second_ns / frames_per_second;
}

// The next frame is due at `at_ns`.
void reanchor(Pacer& pacer, int64_t at_ns)
{
    pacer.anchor_ns = at_ns;
    pacer.due_count = 0;
}

Pacing pacing_for(int64_t refresh_ns, bool vsync, int32_t& refreshes_per_frame)
{
    refreshes_per_frame = 1;
    if (!vsync || refresh_ns <= 0) return Pacing::scheduled;
    const double per_frame = double(second_ns) / double(frames_per_second * refresh_ns);
    // A display slower than 60 Hz shows at most one frame per refresh as well.
    if (per_frame < 1.0 + whole_tolerance) return Pacing::locked;
    const double whole = std::round(per_frame);
    if (std::abs(per_frame - whole) > whole_tolerance * whole) return Pacing::nearest;
    refreshes_per_frame = int32_t(whole);
    return Pacing::held;
}

// How long the frame just presented took to draw and present: from the end of the
// last sleep.
int64_t worked_ns(const Pacer& pacer, int64_t now_ns)
{
    return pacer.woke_ns > 0 ? std::max<int64_t>(now_ns - pacer.woke_ns, 0) : 0;
}

// Sleeps until each frame is due. After late frames the next ones catch up, but never
// two within half a frame period: the time a frame takes to draw and present counts
// towards it (the shorter of the last two, so that one slow frame does not), so frames
// that each take longer than that (a large screen, a fade that changes every pixel)
// are not slowed further by a sleep of their own. A stall (one frame that took
// longer than stall_ns) or more lateness than a catch-up may make up starts the clock
// afresh.
PaceStep schedule(Pacer& pacer, int64_t now_ns, bool new_frame)
{
    if (!new_frame) return {PaceAction::next_frame, due_ns(pacer)};
    const int64_t worked = worked_ns(pacer, now_ns);
    const int64_t late_ns = now_ns - due_ns(pacer);
    if (late_ns > stall_ns && (worked > stall_ns || late_ns > longest_catch_up_ns)) reanchor(pacer, now_ns);
    ++pacer.due_count;
    const int64_t expected_work_ns = std::min({worked, pacer.worked_ns, frame_ns / 2});
    pacer.worked_ns = worked;
    return {PaceAction::next_frame, std::max(due_ns(pacer), now_ns + frame_ns / 2 - expected_work_ns)};
}

// How many refreshes passed since the last present; notes when this one reached the
// screen. A present that comes back long before the refresh did not wait for it, so
// the pacer sleeps until then instead.
int32_t follow_refresh(Pacer& pacer, int64_t now_ns, PaceStep& step)
{
    if (!pacer.refresh_known) {
        pacer.refresh_known = true;
        pacer.refresh_at_ns = now_ns;
        probe_unmeasured(pacer.probe);
        return 1;
    }
    const int64_t expected_ns = pacer.refresh_at_ns + pacer.refresh_ns;
    if (now_ns < expected_ns - pacer.refresh_ns / 2) {
        probe_early(pacer.probe);
        pacer.refresh_at_ns = expected_ns;
        step.sleep_until_ns = expected_ns;
        return 1;
    }
    const int64_t interval_ns = now_ns - pacer.refresh_at_ns;
    if (pacer.slept)
        probe_unmeasured(pacer.probe);
    else
        probe_interval(pacer.probe, interval_ns);
    pacer.refresh_at_ns = now_ns;
    return int32_t(std::clamp<int64_t>((interval_ns + pacer.refresh_ns / 2) / pacer.refresh_ns, 1, 1000));
}

PaceAction choose(Pacer& pacer)
{
    if (pacer.pacing == Pacing::locked) return PaceAction::next_frame;
    if (pacer.pacing == Pacing::held)
        return pacer.shown_refreshes >= pacer.refreshes_per_frame ? PaceAction::next_frame : PaceAction::same_frame;
    const int64_t next_refresh_ns = pacer.refresh_at_ns + pacer.refresh_ns;
    if (next_refresh_ns - due_ns(pacer) > stall_ns) reanchor(pacer, next_refresh_ns);
    return due_ns(pacer) <= next_refresh_ns + pacer.refresh_ns / 2 ? PaceAction::next_frame : PaceAction::same_frame;
}

// The mode may be rounded to whole hertz or wrong: the refresh the presents wait for
// counts. Presents that do not wait at all leave the sleeping pacer in charge.
void confirm_display(Pacer& pacer)
{
    const ProbeVerdict verdict = probe_verdict(pacer.probe);
    if (!verdict.waits) {
        pacer_set_display(pacer, pacer.refresh_ns, false);
        return;
    }
    const int64_t difference_ns = std::abs(verdict.refresh_ns - pacer.refresh_ns);
    if (verdict.refresh_ns > 0 && double(difference_ns) > whole_tolerance * double(pacer.refresh_ns))
        pacer_set_display(pacer, verdict.refresh_ns, true);
}

// Presents that wait for the refresh: new frames on the refreshes the pacing picks,
// the same picture again on the others.
PaceStep follow_display(Pacer& pacer, int64_t now_ns, bool new_frame)
{
    PaceStep step;
    const int32_t refreshes = follow_refresh(pacer, now_ns, step);
    if (new_frame) {
        // Held and locked frames follow the screen; the clock goes along for a later change.
        if (pacer.pacing != Pacing::nearest) reanchor(pacer, pacer.refresh_at_ns);
        ++pacer.due_count;
        pacer.shown_refreshes = 1;
    } else {
        pacer.shown_refreshes += refreshes;
    }
    step.action = choose(pacer);
    if (probe_full(pacer.probe)) confirm_display(pacer);
    return step;
}

} // namespace

int64_t refresh_period_ns(int hz)
{
    return hz > 0 ? (second_ns + hz / 2) / hz : 0;
}

void pacer_set_display(Pacer& pacer, int64_t refresh_ns, bool vsync)
{
    pacer.refresh_ns = std::max<int64_t>(refresh_ns, 0);
    pacer.vsync = vsync;
    pacer.pacing = pacing_for(pacer.refresh_ns, vsync, pacer.refreshes_per_frame);
    pacer.refresh_known = false;
    probe_reset(pacer.probe);
}

PaceStep pacer_presented(Pacer& pacer, int64_t now_ns, bool new_frame)
{
    if (!pacer.started) {
        pacer.started = true;
        reanchor(pacer, now_ns);
    }
    const PaceStep step =
        pacer.pacing == Pacing::scheduled ? schedule(pacer, now_ns, new_frame) : follow_display(pacer, now_ns, new_frame);
    pacer.slept = step.sleep_until_ns > now_ns;
    pacer.woke_ns = std::max(step.sleep_until_ns, now_ns);
    return step;
}
