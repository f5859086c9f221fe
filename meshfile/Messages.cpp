/*
 * Keeps the one handler in a function-local static, built on first use, so a report made during
 * static initialization still finds it.
 */
#include "Messages.h"

#include <cstdio>
#include <utility>

namespace {
MessageHandler& Handler() {
    static MessageHandler handler;
    return handler;
}
} // namespace

void ReportMessage(const std::string& caption, const std::string& text) {
    if (Handler()) {
        Handler()(caption, text);
    } else {
        std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    }
}

void InstallMessageHandler(MessageHandler handler) {
    Handler() = std::move(handler);
}
