// The capture's encoder pool: frames written in order and one at a time whatever
// the workers, and a failed encode or write that stops the run where it happened.
#include "capture/capture_pool.h"
#include "capture_fixture.h"

#include <chrono>
#include <mutex>
#include <thread>

using namespace capture_test;

namespace {

// What the fake encoders and writers saw; encodes take longer for some frames so
// that they finish out of order.
struct PoolRecord {
    std::mutex lock;
    std::vector<uint32_t> written;
    uint32_t fail_encode_at = 0;
    uint32_t fail_write_at = 0;
    bool overlapping_write = false;
    bool in_write = false;
};

PoolRecord record;

bool slow_encode(const CapturedFrame& frame, std::vector<uint8_t>& bytes, void*)
{
    std::this_thread::sleep_for(std::chrono::microseconds(frame.index % 3 == 0 ? 3000 : 100));
    bytes.assign(1, frame.pixels[0]);
    return frame.index != record.fail_encode_at;
}

bool record_write(const CapturedFrame& frame, const std::vector<uint8_t>& bytes, void*)
{
    {
        std::lock_guard<std::mutex> held(record.lock);
        if (record.in_write) record.overlapping_write = true;
        record.in_write = true;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    std::lock_guard<std::mutex> held(record.lock);
    record.in_write = false;
    // The bytes are this frame's own: the first pixel is the index, as submitted.
    if (bytes.size() != 1 || bytes[0] != static_cast<uint8_t>(frame.index)) return false;
    if (frame.index == record.fail_write_at) return false;
    record.written.push_back(frame.index);
    return true;
}

struct PoolResult {
    uint32_t accepted = 0; // submissions before the first refusal
    bool finished_ok = false;
};

PoolResult run_pool(uint32_t workers, uint32_t depth, uint32_t frames)
{
    record.written.clear();
    record.overlapping_write = record.in_write = false;
    Surface shown;
    shown.width = 4;
    shown.height = 2;
    shown.pitch = 8; // padding that the copy must drop
    shown.pixels.assign(16, 0);
    Palette palette{};
    EXPECT_TRUE(pool_start({workers, depth, slow_encode, record_write, nullptr}));
    PoolResult result;
    for (uint32_t index = 1; index <= frames; ++index) {
        shown.pixels[0] = static_cast<uint8_t>(index);
        if (!pool_submit(index, shown, palette)) break;
        ++result.accepted;
    }
    result.finished_ok = pool_finish();
    return result;
}

} // namespace

TEST(CapturePool, WritesInFrameOrderOneAtATime)
{
    struct Case {
        uint32_t workers, depth;
    };
    for (Case c : {Case{1, 1}, Case{2, 4}, Case{4, 8}, Case{4, 2}}) {
        record.fail_encode_at = record.fail_write_at = 0;
        PoolResult result = run_pool(c.workers, c.depth, 40);
        EXPECT_TRUE(result.finished_ok);
        EXPECT_EQ(result.accepted, 40u);
        std::vector<uint32_t> expected(40);
        for (uint32_t i = 0; i < 40; ++i) expected[i] = i + 1;
        EXPECT_EQ(record.written, expected) << c.workers << " workers, depth " << c.depth;
        EXPECT_FALSE(record.overlapping_write);
        EXPECT_EQ(pool_written(), 40u);
    }
}

TEST(CapturePool, AFailureStopsTheRunAndNothingAfterItIsWritten)
{
    struct Case {
        uint32_t fail_encode_at, fail_write_at;
    };
    for (Case c : {Case{7, 0}, Case{0, 7}, Case{1, 0}}) {
        record.fail_encode_at = c.fail_encode_at;
        record.fail_write_at = c.fail_write_at;
        PoolResult result = run_pool(3, 6, 200);
        EXPECT_FALSE(result.finished_ok);
        EXPECT_LT(result.accepted, 200u); // the submitter is told to stop
        uint32_t failed_at = c.fail_encode_at ? c.fail_encode_at : c.fail_write_at;
        std::vector<uint32_t> expected;
        for (uint32_t i = 1; i < failed_at; ++i) expected.push_back(i);
        EXPECT_EQ(record.written, expected);
    }
    record.fail_encode_at = record.fail_write_at = 0;
}
