/*
 * Keeps the one message-log sink the program shares.
 */
#include "MessageLogSink.h"

namespace {
MessageLogSink *g_sink = nullptr;
}

void SetMessageLogSink(MessageLogSink *sink)
{
    // The previous sink is replaced, not deleted.
    g_sink = sink;
}

MessageLogSink *GetMessageLogSink()
{
    return g_sink;
}
