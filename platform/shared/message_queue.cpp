/*
 * A ring buffer: head marks the oldest entry and length counts the live ones, so pushes and pops
 * move no other messages.
 */
#include "platform/shared/message_queue.h"

bool queue_push(MessageQueue& queue, Message message)
{
    if (queue.length == MessageQueue::size) return false;
    // Wraps past the end: head 60 with length 10 writes slot 6.
    queue.messages[(queue.head + queue.length) % MessageQueue::size] = message;
    ++queue.length;
    return true;
}

uint32_t queue_room(const MessageQueue& queue)
{
    return MessageQueue::size - queue.length;
}

bool queue_takes_events(const MessageQueue& queue)
{
    // Strictly more than 8 free, so events stop once 56 are queued.
    return queue_room(queue) > MessageQueue::kept_for_posts;
}

Message queue_front(const MessageQueue& queue)
{
    return queue.messages[queue.head];
}

Message queue_pop(MessageQueue& queue)
{
    Message message = queue.messages[queue.head];
    queue.head = (queue.head + 1) % MessageQueue::size;
    // Needs length above 0: the unsigned count would wrap.
    --queue.length;
    return message;
}
