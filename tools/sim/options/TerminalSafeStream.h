#pragma once

#include <streambuf>

// A stream buffer in front of another that writes control bytes (C0 but
// line feed, carriage return and tab, and DEL) as "\x1b", so that no text
// from a file that reaches a message can steer the terminal: gelvora-sim's
// standard error passes through it.
class CTerminalSafeBuffer : public std::streambuf {
public:
    explicit CTerminalSafeBuffer(std::streambuf* target) : m_target(target) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

private:
    std::streambuf* m_target;
};
