// The window's message queue: system events and the program's own posts, in order.
// Fixed size, so posting never allocates; a full queue drops the newest message.
#pragma once
#include "platform/i_window.h"

#include <cstdint>

struct MessageQueue {
    static constexpr uint32_t size = 64;
    Message messages[size];
    uint32_t head = 0;
    uint32_t length = 0;
};

void queue_push(MessageQueue& queue, Message message);
// The oldest message; the queue must not be empty.
Message queue_front(const MessageQueue& queue);
Message queue_pop(MessageQueue& queue);
