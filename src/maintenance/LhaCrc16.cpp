/*
 * Computes the checksum a byte at a time from a table built at compile time.
 */
#include "maintenance/LhaCrc16.h"

#include <array>

namespace {

constexpr std::array<quint16, 256> MakeTable() {
    std::array<quint16, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned value = byte;
        // Byte 1 drops its set bit at once, giving 0xA001, and seven more steps bring it to
        // 0xC0C1.
        for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001u : value >> 1;
        table[byte] = static_cast<quint16>(value);
    }
    return table;
}

constexpr std::array<quint16, 256> kTable = MakeTable();

}  // namespace

quint16 LhaCrc16::update(quint16 crc, const void *data, qsizetype size) {
    const auto *bytes = static_cast<const unsigned char *>(data);
    unsigned value = crc;
    for (qsizetype i = 0; i < size; ++i) value = kTable[(value ^ bytes[i]) & 0xFF] ^ (value >> 8);
    return static_cast<quint16>(value);
}
