// The window's message queue: system events and the program's own posts, in order.
// Fixed size, so posting never allocates. A push into a full queue is refused; the
// backends take system events only while there is room (the system keeps the rest)
// and leave `kept_for_posts` entries free for the program's own messages.
#pragma once
#include "platform/i_window.h"

#include <cstdint>

struct MessageQueue {
    static constexpr uint32_t size = 64;
    static constexpr uint32_t kept_for_posts = 8;
    Message messages[size];
    uint32_t head = 0;
    uint32_t length = 0;
};

// False, and the queue unchanged, when it is full.
bool queue_push(MessageQueue& queue, Message message);
uint32_t queue_room(const MessageQueue& queue);
// True while system events may still be taken without touching the posts' share.
bool queue_takes_events(const MessageQueue& queue);
// The oldest message; the queue must not be empty.
Message queue_front(const MessageQueue& queue);
Message queue_pop(MessageQueue& queue);
