/*
 * Holds one process-wide message-box handler, swapped by setMessageBoxHandler, and falls back to
 * stderr when none is set.
 */
#include "engine/core/message_box.h"

#include <cstdio>

namespace KEZ {
namespace {
MessageBoxHandler gHandler = nullptr;
}

void showMessageBox(const std::string& caption, const std::string& text) {
    if (gHandler) {
        gHandler(caption, text);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    // Flushed so that the text is written out even if the process ends right after.
    std::fflush(stderr);
}

bool hasMessageBoxHandler() { return gHandler != nullptr; }

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler old = gHandler;
    gHandler = handler;
    return old;
}

}  // namespace KEZ
