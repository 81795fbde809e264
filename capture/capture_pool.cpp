#include "capture/capture_pool.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

enum class SlotState { free, queued, encoding, encoded };

struct Slot {
    SlotState state = SlotState::free;
    bool encoded_ok = false;
    CapturedFrame frame;
    std::vector<uint8_t> bytes;
};

PoolSetup pool_setup;
std::vector<Slot> slots;
std::vector<std::thread> workers;
std::mutex lock;
std::condition_variable work_waiting; // for the workers: a queued frame, or the end
std::condition_variable slot_freed;   // for the submitter and the finish
// Sequence numbers, counted from 0 in submission order; a frame's slot is seq % depth.
uint64_t submitted = 0;
uint64_t next_encode = 0;
uint64_t next_write = 0;
bool writing = false; // one worker at a time writes, the others keep encoding
bool stopping = false;
bool failed = false;
// The first frame that failed: the frames before it are still written, none after.
uint64_t failed_seq = 0;
std::atomic<uint32_t> written{0}; // read by the progress line without the lock

void fail_at(uint64_t seq)
{
    if (!failed || seq < failed_seq) failed_seq = seq;
    failed = true;
}

bool still_wanted(uint64_t seq)
{
    return !failed || seq < failed_seq;
}

Slot& slot_of(uint64_t seq)
{
    return slots[seq % slots.size()];
}

// Writes every encoded frame that is next in order. Called with the lock held; the
// lock is let go during each write.
void write_in_order(std::unique_lock<std::mutex>& held)
{
    if (writing) return; // the writer at work will come to this frame
    writing = true;
    while (next_write < submitted && slot_of(next_write).state == SlotState::encoded) {
        Slot& slot = slot_of(next_write);
        bool wanted = slot.encoded_ok && still_wanted(next_write);
        held.unlock();
        bool ok = !wanted || pool_setup.write(slot.frame, slot.bytes, pool_setup.user);
        held.lock();
        if (wanted && ok) written.fetch_add(1, std::memory_order_relaxed);
        if (!ok) fail_at(next_write);
        slot.state = SlotState::free;
        ++next_write;
        slot_freed.notify_all();
    }
    writing = false;
}

void work()
{
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        work_waiting.wait(held, [] { return next_encode < submitted || stopping; });
        if (next_encode == submitted) return; // stopping, and nothing left to encode
        uint64_t seq = next_encode++;
        Slot& slot = slot_of(seq);
        slot.state = SlotState::encoding;
        bool skip = !still_wanted(seq);
        held.unlock();
        bool ok = !skip && pool_setup.encode(slot.frame, slot.bytes, pool_setup.user);
        held.lock();
        if (!ok && !skip) fail_at(seq);
        slot.encoded_ok = ok;
        slot.state = SlotState::encoded;
        write_in_order(held);
    }
}

} // namespace

bool pool_start(const PoolSetup& setup)
{
    pool_setup = setup;
    slots = std::vector<Slot>(setup.queue_depth < 1 ? 1 : setup.queue_depth);
    submitted = next_encode = next_write = 0;
    writing = stopping = failed = false;
    failed_seq = 0;
    written = 0;
    workers.clear();
    try {
        for (uint32_t i = 0; i < (setup.workers < 1 ? 1 : setup.workers); ++i) workers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer workers only make it slower; none at all cannot encode.
    }
    return !workers.empty();
}

bool pool_submit(uint32_t index, const Surface& shown, const Palette& palette)
{
    std::unique_lock<std::mutex> held(lock);
    slot_freed.wait(held, [] { return failed || slot_of(submitted).state == SlotState::free; });
    if (failed) return false;
    Slot& slot = slot_of(submitted);
    // A free slot is the submitter's alone until it is counted as submitted.
    held.unlock();
    copy_frame(index, shown, palette, slot.frame);
    held.lock();
    slot.state = SlotState::queued;
    ++submitted;
    work_waiting.notify_one();
    return true;
}

uint32_t pool_written()
{
    return written.load(std::memory_order_relaxed);
}

bool pool_finish()
{
    {
        std::unique_lock<std::mutex> held(lock);
        stopping = true;
        work_waiting.notify_all();
    }
    for (std::thread& worker : workers) worker.join();
    workers.clear();
    std::unique_lock<std::mutex> held(lock);
    return !failed && next_write == submitted;
}
