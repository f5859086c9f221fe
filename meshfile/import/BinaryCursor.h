#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Reads fixed-size numbers from binary data held in memory, in either byte
// order. A read past the end fails and leaves the value alone.
class CBinaryCursor {
public:
    CBinaryCursor(std::string_view data, std::size_t position, bool bigEndian)
        : m_data(data), m_position(position),
          m_swap(bigEndian != (std::endian::native == std::endian::big)) {}

    template <typename T> bool Read(T& value) {
        if (m_data.size() - m_position < sizeof(T) || m_position > m_data.size()) {
            return false;
        }
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, m_data.data() + m_position, sizeof(T));
        if (m_swap) {
            for (std::size_t i = 0; i < sizeof(T) / 2; ++i) {
                const unsigned char b = bytes[i];
                bytes[i] = bytes[sizeof(T) - 1 - i];
                bytes[sizeof(T) - 1 - i] = b;
            }
        }
        std::memcpy(&value, bytes, sizeof(T));
        m_position += sizeof(T);
        return true;
    }
    // Moves on by `bytes`; false past the end.
    bool Skip(std::size_t bytes) {
        if (Remaining() < bytes) {
            return false;
        }
        m_position += bytes;
        return true;
    }
    std::size_t Position() const { return m_position; }
    std::size_t Remaining() const {
        return m_position <= m_data.size() ? m_data.size() - m_position : 0;
    }
    void SetSwap(bool swap) { m_swap = swap; }

private:
    std::string_view m_data;
    std::size_t m_position;
    bool m_swap;
};
