/*
 * Compresses a byte array with a sliding window and Huffman codes. The encode loop asks the match
 * finder for earlier copies of the bytes ahead and hands literals and matches to a block buffer,
 * which counts how often each code occurs. When a block is full, or the input ends, those counts
 * become code lengths, the lengths are sent as compact tables, and the tokens follow in the
 * resulting codes. Bits left over from one block run straight on into the next, so only the very
 * end is padded to a byte. Output larger than the caller's limit gives no result.
 */
#include "maintenance/LhaEncoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <queue>
#include <vector>

namespace {

constexpr int kWindowSize = 32768;
// One short of the window: the chain entry of a position a whole window back is already reused.
constexpr int kMaxDistance = kWindowSize - 1;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;
// 510 codes: 0..255 for the bytes and 256..509 for the lengths 3..256, so counts and symbols fit
// in 9 bits.
constexpr int kCharCodes = 256 + kMaxMatch - kMinMatch + 1;  // NC: literals, then lengths
constexpr int kCharCountBits = 9;
constexpr int kLengthCodes = 19;  // NT: code lengths 1..16 as 3..18, and three kinds of zero run
constexpr int kLengthCountBits = 5;
constexpr int kPositionCodes = 16;  // NP: the bit length of the distance, 0..15
constexpr int kPositionCountBits = 5;
constexpr int kMaxCodeLength = 16;
// The number of tokens goes out in a 16-bit field, so a block must stay below 65536.
constexpr int kBlockCodes = 32768;

// Search effort as gzip's default level: chains of 128, a quarter once a good match is in hand,
// no lazy look once the match is 16 long, a length-3 match only when near.
constexpr int kMaxChain = 128;
constexpr int kGoodLength = 8;
constexpr int kNiceLength = 128;
constexpr int kMaxLazy = 16;
constexpr int kTooFar = 4096;

constexpr int kHashBits = 15;

class BitWriter {
public:
    explicit BitWriter(QByteArray *out) : out_(out) {}
    // The first bit written becomes the highest bit of a byte. The value must fit in the given
    // number of bits, since higher ones would be merged into bits still waiting. At most 7 bits
    // wait between calls; older ones remain above them in the buffer and are cut off by the cast
    // to char.
    void put(int bits, std::uint32_t value) {
        buffer_ = (buffer_ << bits) | value;
        count_ += bits;
        while (count_ >= 8) {
            count_ -= 8;
            out_->append(static_cast<char>(buffer_ >> count_));
        }
    }
    void flush() {
        if (count_ > 0) put(8 - count_, 0);
    }

private:
    QByteArray *out_;
    std::uint64_t buffer_ = 0;
    int count_ = 0;
};

}  // namespace

// Builds a Huffman tree over the symbols in use and returns each one's depth as its code length,
// at most 16. With fewer than two symbols in use all lengths are 0; WriteBlock recognizes that
// case and sends the lone symbol in place of a table.
std::vector<int> LhaEncoder::codeLengths(const std::vector<std::uint32_t> &freq) {
    const int symbols = static_cast<int>(freq.size());
    std::vector<int> length(symbols, 0);
    using Node = std::pair<std::uint64_t, int>;
    std::priority_queue<Node, std::vector<Node>, std::greater<>> queue;
    // Leaves keep their symbol number and joined nodes are numbered from symbols upward, so a
    // parent has a higher number than its children.
    std::vector<int> parent(2 * symbols, -1);
    for (int s = 0; s < symbols; ++s)
        if (freq[s] > 0) queue.push({freq[s], s});
    if (queue.size() < 2) return length;
    int next = symbols;
    while (queue.size() > 1) {
        const Node a = queue.top();
        queue.pop();
        const Node b = queue.top();
        queue.pop();
        parent[a.second] = parent[b.second] = next;
        queue.push({a.first + b.first, next++});
    }
    std::vector<int> depth(next, 0);
    // Starts just below the root, next - 1, whose depth is 0; going down in number, a parent's
    // depth is known before its children need it.
    for (int node = next - 2; node >= 0; --node)
        if (parent[node] >= 0) depth[node] = depth[parent[node]] + 1;
    int longest = 0;
    for (int s = 0; s < symbols; ++s)
        if (freq[s] > 0) longest = std::max(longest, length[s] = depth[s]);
    if (longest <= kMaxCodeLength) return length;

    // Too deep: cut to the limit, then lengthen the rarest of the deepest codes below it until the
    // code fits, and shorten again while room is left.
    const std::uint64_t full = std::uint64_t{1} << kMaxCodeLength;
    // Each code of length l takes 2^(16 - l) of the 65536 available places: length 1 takes 32768,
    // length 16 takes 1. A sum above 65536 cannot be told apart by a decoder, a sum below it
    // wastes room.
    std::uint64_t kraft = 0;
    for (int s = 0; s < symbols; ++s) {
        if (freq[s] == 0) continue;
        length[s] = std::min(length[s], kMaxCodeLength);
        kraft += full >> length[s];
    }
    while (kraft > full) {
        // A candidate exists for the alphabets used here: with at most 510 symbols, all of them at
        // length 16 would take no more than 510 places.
        int pick = -1;
        for (int s = 0; s < symbols; ++s) {
            if (freq[s] == 0 || length[s] >= kMaxCodeLength) continue;
            if (pick < 0 || length[s] > length[pick] || (length[s] == length[pick] && freq[s] < freq[pick])) pick = s;
        }
        ++length[pick];
        // The length is already raised, and the code gave up half its share, which is the share at
        // the new length: from 15 to 16 it falls from 2 places to 1.
        kraft -= full >> length[pick];
    }
    while (kraft < full) {
        int pick = -1;
        for (int s = 0; s < symbols; ++s) {
            // Shortening a code doubles its share, so its present share must fit in the gap. The
            // longest code qualifies: the gap is a multiple of its share.
            if (freq[s] == 0 || length[s] <= 1 || (full >> length[s]) > full - kraft) continue;
            if (pick < 0 || length[s] < length[pick] || (length[s] == length[pick] && freq[s] > freq[pick])) pick = s;
        }
        kraft += full >> length[pick];
        --length[pick];
    }
    return length;
}

namespace {

// Canonical codes: shorter codes first, equal lengths in symbol order.
std::vector<std::uint32_t> Codes(const std::vector<int> &length) {
    // Lengths 2, 1, 2 give the codes 10, 0, 11: the single 1-bit code takes 0, and the 2-bit codes
    // start at (0 + 1) << 1.
    std::array<std::uint32_t, kMaxCodeLength + 2> count{};
    for (int l : length) ++count[l];
    // Symbols of length 0 have no code and must not shift the first one.
    count[0] = 0;
    std::array<std::uint32_t, kMaxCodeLength + 2> next{};
    std::uint32_t code = 0;
    for (int l = 1; l <= kMaxCodeLength; ++l) {
        code = (code + count[l - 1]) << 1;
        next[l] = code;
    }
    std::vector<std::uint32_t> codes(length.size(), 0);
    for (std::size_t s = 0; s < length.size(); ++s)
        if (length[s] > 0) codes[s] = next[length[s]]++;
    return codes;
}

// The one symbol in use, 0 when there is none (the distances of a block without matches), -1 when
// there are several.
int SingleSymbol(const std::vector<std::uint32_t> &freq) {
    int used = -1;
    for (int s = 0; s < static_cast<int>(freq.size()); ++s) {
        if (freq[s] == 0) continue;
        if (used >= 0) return -1;
        used = s;
    }
    return std::max(used, 0);
}

// Entries up to the last non-zero length; trailing zeros are not sent. 0 means that codeLengths
// found fewer than two symbols.
int UsedCount(const std::vector<int> &length) {
    int n = static_cast<int>(length.size());
    while (n > 0 && length[n - 1] == 0) --n;
    return n;
}

// A table of code lengths as LHA sends the small tables: 3 bits, 7 and more as 111 and ones up to
// a zero; with skipAfter, a 2-bit count of zero lengths after that many entries.
void PutSmallTable(BitWriter &bits, const std::vector<int> &length, int countBits, int skipAfter) {
    const int n = UsedCount(length);
    bits.put(countBits, n);
    int i = 0;
    while (i < n) {
        const int l = length[i++];
        // Length 6 is sent as 110, 7 as 1110 and 8 as 11110.
        if (l <= 6)
            bits.put(3, l);
        else
            bits.put(l - 3, (1u << (l - 3)) - 2);
        // The skip ends at entry 6, so the count is 0..3 and fits its 2 bits. A skipAfter of -1
        // never matches, which leaves the count out.
        if (i == skipAfter) {
            while (i < 6 && i < n && length[i] == 0) ++i;
            bits.put(2, i - skipAfter);
        }
    }
}

// Walks the character code lengths as they are sent: a length l as symbol l + 2, runs of zeros as
// symbol 0 (one), 1 (3..18, 4 bits), 2 (20 and more, 9 bits); 19 is 0 then 1.
template <typename Visit>
void WalkCharLengths(const std::vector<int> &length, Visit visit) {
    // Called once to count the symbols and once to send them, so both passes must see the same
    // lengths. Each visit gets the symbol, the number of extra bits and their value.
    const int n = UsedCount(length);
    int i = 0;
    while (i < n) {
        const int l = length[i++];
        if (l > 0) {
            visit(l + 2, 0, 0);
            continue;
        }
        int run = 1;
        while (i < n && length[i] == 0) ++i, ++run;
        if (run <= 2) {
            for (int k = 0; k < run; ++k) visit(0, 0, 0);
        } else if (run <= 18) {
            visit(1, 4, run - 3);
        } else if (run == 19) {
            visit(0, 0, 0);
            visit(1, 4, 15);
        } else {
            // A run is shorter than the 510 entries, so run - 20 stays under 512.
            visit(2, kCharCountBits, run - 20);
        }
    }
}

struct Token {
    std::uint16_t code;    // a byte, or 256 + length - 3
    std::uint16_t offset;  // distance - 1, for a match
};

// Offset 5 is binary 101 and gets code 3. Its top bit follows from the code, so only the low bits
// 01 are sent after it; offsets 0 and 1 need no extra bits.
int PositionCode(int offset) { return offset == 0 ? 0 : std::bit_width(static_cast<unsigned>(offset)); }

// Sends one block: token count, the table for the length symbols, the character lengths written
// with it, the distance table, then the tokens. The tables must come first, as a decoder needs
// them to read what follows. An alphabet with a single used symbol is sent as count 0 and that
// symbol, and its occurrences then take no bits.
void WriteBlock(BitWriter &bits, const std::vector<Token> &tokens, const std::vector<std::uint32_t> &charFreq,
                const std::vector<std::uint32_t> &positionFreq) {
    bits.put(16, static_cast<std::uint32_t>(tokens.size()));

    const std::vector<int> charLength = LhaEncoder::codeLengths(charFreq);
    const int singleChar = UsedCount(charLength) == 0 ? SingleSymbol(charFreq) : -1;
    if (singleChar >= 0) {
        bits.put(kLengthCountBits, 0);
        bits.put(kLengthCountBits, 0);
        bits.put(kCharCountBits, 0);
        bits.put(kCharCountBits, singleChar);
    } else {
        std::vector<std::uint32_t> lengthFreq(kLengthCodes, 0);
        WalkCharLengths(charLength, [&](int symbol, int, int) { ++lengthFreq[symbol]; });
        const std::vector<int> lengthLength = LhaEncoder::codeLengths(lengthFreq);
        const std::vector<std::uint32_t> lengthCode = Codes(lengthLength);
        // Happens when all the lengths sent are the same symbol, as with bytes 0 and 1 alone, both
        // of length 1.
        if (UsedCount(lengthLength) == 0) {
            bits.put(kLengthCountBits, 0);
            bits.put(kLengthCountBits, SingleSymbol(lengthFreq));
        } else {
            PutSmallTable(bits, lengthLength, kLengthCountBits, 3);
        }
        bits.put(kCharCountBits, UsedCount(charLength));
        WalkCharLengths(charLength, [&](int symbol, int extraBits, int extra) {
            if (lengthLength[symbol] > 0) bits.put(lengthLength[symbol], lengthCode[symbol]);
            if (extraBits > 0) bits.put(extraBits, extra);
        });
    }

    const std::vector<int> positionLength = LhaEncoder::codeLengths(positionFreq);
    if (UsedCount(positionLength) == 0) {
        bits.put(kPositionCountBits, 0);
        bits.put(kPositionCountBits, SingleSymbol(positionFreq));
    } else {
        PutSmallTable(bits, positionLength, kPositionCountBits, -1);
    }

    const std::vector<std::uint32_t> charCode = Codes(charLength);
    const std::vector<std::uint32_t> positionCode = Codes(positionLength);
    for (const Token &token : tokens) {
        if (charLength[token.code] > 0) bits.put(charLength[token.code], charCode[token.code]);
        if (token.code < 256) continue;
        const int p = PositionCode(token.offset);
        if (positionLength[p] > 0) bits.put(positionLength[p], positionCode[p]);
        if (p > 1) bits.put(p - 1, token.offset & ((1u << (p - 1)) - 1));
    }
}

// Finds earlier copies through hash chains: head_ holds the newest position for a hash, prev_ the
// one before it, in a ring of one window. Positions have to be inserted in order and without gaps,
// or copies are missed and ring slots go stale. It only points into the data, which must outlive
// it.
class MatchFinder {
public:
    explicit MatchFinder(const QByteArray &data)
        : data_(reinterpret_cast<const unsigned char *>(data.constData())), size_(data.size()),
          head_(std::size_t{1} << kHashBits, -1), prev_(kWindowSize, -1) {}

    // Enters the position in its chain; gives the newest earlier position with the same hash.
    qint64 insert(qint64 pos) {
        // The last two positions have no three bytes to hash, so no match starts there.
        if (pos + kMinMatch > size_) return -1;
        std::uint32_t key = data_[pos] | (data_[pos + 1] << 8) | (data_[pos + 2] << 16);
        key = (key * 2654435761u) >> (32 - kHashBits);
        const qint64 previous = head_[key];
        prev_[pos & (kWindowSize - 1)] = previous;
        head_[key] = pos;
        return previous;
    }

    // The longest match at pos longer than best, walking the chain from candidate; best when none.
    int longest(qint64 pos, qint64 candidate, int best, int *distance) const {
        const int maxLength = static_cast<int>(std::min<qint64>(kMaxMatch, size_ - pos));
        // Also keeps here[best] below inside the data.
        if (best >= maxLength) return best;
        int chain = best >= kGoodLength ? kMaxChain / 4 : kMaxChain;
        const qint64 limit = pos - kMaxDistance;
        const unsigned char *here = data_ + pos;
        while (candidate >= limit && candidate >= 0 && chain-- > 0) {
            const unsigned char *there = data_ + candidate;
            // A longer match must agree at index best too, so this one byte rejects most of the
            // useless candidates before a full comparison.
            if (there[best] == here[best] && there[0] == here[0]) {
                const int length = matchLength(there, here, maxLength);
                if (length > best) {
                    best = length;
                    *distance = static_cast<int>(pos - candidate);
                    if (length >= kNiceLength || length >= maxLength) break;
                }
            }
            const qint64 next = prev_[candidate & (kWindowSize - 1)];
            if (next >= candidate) break;
            candidate = next;
        }
        return best;
    }

private:
    static int matchLength(const unsigned char *a, const unsigned char *b, int maxLength) {
        int n = 0;
        while (n + 8 <= maxLength) {
            std::uint64_t x, y;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            // The lowest differing bit lies in the first differing byte when the bytes are loaded
            // little-endian: bit 26 gives 26 / 8 = 3 more equal bytes.
            if (x != y) return n + std::countr_zero(x ^ y) / 8;
            n += 8;
        }
        while (n < maxLength && a[n] == b[n]) ++n;
        return n;
    }

    const unsigned char *data_;
    qint64 size_;
    std::vector<qint64> head_;
    std::vector<qint64> prev_;
};

class BlockBuffer {
public:
    // The limit is tested when a block is sent, not for each token, so the output may run past it
    // by a block before the encoder gives up.
    BlockBuffer(QByteArray *out, qsizetype limit) : out_(out), bits_(out), limit_(limit) { tokens_.reserve(kBlockCodes); }

    bool literal(unsigned char byte) {
        tokens_.push_back({byte, 0});
        ++charFreq_[byte];
        return tokens_.size() < kBlockCodes || flush();
    }
    bool match(int length, int distance) {
        const auto code = static_cast<std::uint16_t>(256 + length - kMinMatch);
        const auto offset = static_cast<std::uint16_t>(distance - 1);
        tokens_.push_back({code, offset});
        ++charFreq_[code];
        ++positionFreq_[PositionCode(offset)];
        return tokens_.size() < kBlockCodes || flush();
    }
    // Sends the block in hand; false once the output has passed the limit.
    bool flush() {
        if (!tokens_.empty()) {
            WriteBlock(bits_, tokens_, charFreq_, positionFreq_);
            tokens_.clear();
            // Each block gets codes of its own, so its counts start from zero.
            std::fill(charFreq_.begin(), charFreq_.end(), 0);
            std::fill(positionFreq_.begin(), positionFreq_.end(), 0);
        }
        return out_->size() <= limit_;
    }
    bool finish() {
        if (!flush()) return false;
        bits_.flush();
        // Tested again because the padding may have added a byte.
        return out_->size() <= limit_;
    }

private:
    QByteArray *out_;
    BitWriter bits_;
    qsizetype limit_;
    std::vector<Token> tokens_;
    std::vector<std::uint32_t> charFreq_ = std::vector<std::uint32_t>(kCharCodes, 0);
    std::vector<std::uint32_t> positionFreq_ = std::vector<std::uint32_t>(kPositionCodes, 0);
};

}  // namespace

std::optional<QByteArray> LhaEncoder::encode(const QByteArray &data, qsizetype limit) {
    QByteArray out;
    out.reserve(std::min(limit, data.size()) + 64);
    BlockBuffer block(&out, limit);
    MatchFinder finder(data);
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    const qint64 size = data.size();

    // Lazy evaluation: a match found at pos is held back one byte, and the match at pos + 1 wins
    // when it is longer.
    int matchLength = kMinMatch - 1;
    int matchDistance = 0;
    bool literalPending = false;
    qint64 pos = 0;
    while (pos < size) {
        const qint64 candidate = finder.insert(pos);
        const int previousLength = matchLength;
        const int previousDistance = matchDistance;
        matchLength = kMinMatch - 1;
        // A held match of 16 or more is taken without looking for a better one. The distance test
        // drops a chain head that has left the window.
        if (candidate >= 0 && previousLength < kMaxLazy && pos - candidate <= kMaxDistance) {
            matchLength = finder.longest(pos, candidate, previousLength, &matchDistance);
            if (matchLength <= previousLength)
                matchLength = kMinMatch - 1;
            else if (matchLength == kMinMatch && matchDistance > kTooFar)
                matchLength = kMinMatch - 1;
        }
        // The held match began at pos - 1. With length 5 found at 10 and nothing longer at 11, it
        // covers 10..14: 12, 13 and 14 are still entered for later matches, and the search resumes
        // at 15.
        if (previousLength >= kMinMatch && matchLength <= previousLength) {
            if (!block.match(previousLength, previousDistance)) return std::nullopt;
            const qint64 end = pos - 1 + previousLength;
            for (++pos; pos < end; ++pos) finder.insert(pos);
            literalPending = false;
            matchLength = kMinMatch - 1;
        } else {
            // The byte before pos had no match or lost to a longer one here, so it goes out as a
            // literal, while the new match is held in turn.
            if (literalPending && !block.literal(bytes[pos - 1])) return std::nullopt;
            literalPending = true;
            ++pos;
        }
    }
    // Only a literal can be left over: a match needs three bytes, so one held near the end is sent
    // before the loop runs out.
    if (literalPending && !block.literal(bytes[pos - 1])) return std::nullopt;
    if (!block.finish()) return std::nullopt;
    return out;
}
