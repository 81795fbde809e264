// The message queue: order, its fixed room, and the share kept for the program's posts.
#include "platform/shared/message_queue.h"

#include <gtest/gtest.h>

namespace {

// The number in wparam lets a test tell which message came out, and so check the order.
Message key(uint32_t n)
{
    return {msg_key_down, n};
}

} // namespace

TEST(MessageQueue, RoomAndTheEventsShare)
{
    struct Case {
        uint32_t queued;
        uint32_t room;
        bool takes_events;
    };
    constexpr uint32_t size = MessageQueue::size, kept = MessageQueue::kept_for_posts;
    // Events are taken only while more than the kept share is free: with kept + 1 places left the
    // answer is yes, with exactly kept it is no.
    for (Case c : {Case{0, size, true}, Case{size - kept - 1, kept + 1, true}, Case{size - kept, kept, false},
                   Case{size - 1, 1, false}, Case{size, 0, false}}) {
        MessageQueue queue;
        for (uint32_t i = 0; i < c.queued; ++i) ASSERT_TRUE(queue_push(queue, key(i)));
        EXPECT_EQ(queue_room(queue), c.room) << c.queued << " queued";
        EXPECT_EQ(queue_takes_events(queue), c.takes_events) << c.queued << " queued";
    }
}

TEST(MessageQueue, AFullQueueRefusesAndKeepsWhatItHolds)
{
    MessageQueue queue;
    for (uint32_t i = 0; i < MessageQueue::size; ++i) ASSERT_TRUE(queue_push(queue, key(i)));
    // The refused message must not push out an old one: the pops below expect 0 to size - 1 in
    // order.
    EXPECT_FALSE(queue_push(queue, {msg_close, 0}));
    for (uint32_t i = 0; i < MessageQueue::size; ++i) ASSERT_EQ(queue_pop(queue).wparam, i);
    EXPECT_EQ(queue.length, 0u);
}

TEST(MessageQueue, OrderHoldsAcrossTheWrap)
{
    MessageQueue queue;
    uint32_t pushed = 0, popped = 0;
    // Three passes round the ring, never more than 50 waiting.
    for (int round = 0; round < 3 * int(MessageQueue::size); ++round) {
        ASSERT_TRUE(queue_push(queue, key(pushed++)));
        // Popping every third round lets the queue grow by two per three rounds until 50 wait;
        // from then on each push is followed by a pop, so the length moves between 49 and 50.
        if (queue.length == 50 || round % 3 == 0) {
            ASSERT_EQ(queue_front(queue).wparam, popped);
            ASSERT_EQ(queue_pop(queue).wparam, popped++);
        }
    }
    while (queue.length > 0) ASSERT_EQ(queue_pop(queue).wparam, popped++);
    EXPECT_EQ(popped, pushed);
}
