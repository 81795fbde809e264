#include "platform/message_queue.h"

void queue_push(MessageQueue& queue, Message message)
{
    if (queue.length == MessageQueue::size) return;
    queue.messages[(queue.head + queue.length) % MessageQueue::size] = message;
    ++queue.length;
}

Message queue_front(const MessageQueue& queue)
{
    return queue.messages[queue.head];
}

Message queue_pop(MessageQueue& queue)
{
    Message message = queue.messages[queue.head];
    queue.head = (queue.head + 1) % MessageQueue::size;
    --queue.length;
    return message;
}
