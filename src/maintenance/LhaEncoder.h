#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

// Compresses with LHA's -lh6- method: LZSS over a 32 KiB window, gzip's (matches of 3 to 256
// bytes, found through hash chains with one step of lazy evaluation, as gzip does), and static
// Huffman codes sent at the head of each block. -lh5-'s 8 KiB window left archives of a case
// database some 14 % larger than gzip's.
class LhaEncoder {
public:
    // The compressed bytes, or nothing as soon as they would exceed limit bytes: the caller then
    // stores the data as it is.
    static std::optional<QByteArray> encode(const QByteArray &data, qsizetype limit);

    // Huffman code lengths for the frequencies, none above 16 bits (what the decoders accept) and
    // the code complete (some decoders refuse one that is not). A lone used symbol gets length 0:
    // a block sends it as the single code of its table.
    static std::vector<int> codeLengths(const std::vector<std::uint32_t> &frequencies);
};
