#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <vector>

// Random numbers that are the same on every platform for one seed. std::mt19937_64 is fully
// specified by the standard; its distributions are not, so the ones here are our own.
class SeededRandom {
public:
    explicit SeededRandom(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t Next() { return engine_(); }

    // In [0, 1), from the top 53 bits.
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

    // In [low, high], both included.
    int Between(int low, int high) {
        if (high <= low) return low;
        const std::uint64_t span = static_cast<std::uint64_t>(high - low) + 1;
        return low + static_cast<int>(engine_() % span);  // the bias is far below anything we look at
    }

    double Uniform(double low, double high) { return low + (high - low) * Unit(); }

    bool Chance(double probability) { return Unit() < probability; }

    // Standard normal by Box-Muller; one value per call keeps the stream easy to follow.
    double Normal() {
        double u = Unit();
        while (u <= 0.0) u = Unit();
        const double v = Unit();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * 3.14159265358979323846 * v);
    }

    // Positive, skewed to the right, with the given median; spread is the standard deviation of
    // the logarithm.
    double LogNormal(double median, double spread) { return median * std::exp(spread * Normal()); }

    // An index drawn by the weights (which need not sum to 1).
    template <typename Weights>
    int Pick(const Weights &weights) {
        double total = 0;
        for (double w : weights) total += w;
        double at = Unit() * total;
        int index = 0;
        for (double w : weights) {
            if (at < w) return index;
            at -= w;
            ++index;
        }
        return index - 1;
    }
    int Pick(std::initializer_list<double> weights) { return Pick<std::initializer_list<double>>(weights); }

    // One element of a non-empty list, all equally likely.
    template <typename List>
    const auto &OneOf(const List &list) {
        return list[static_cast<std::size_t>(Between(0, static_cast<int>(std::size(list)) - 1))];
    }

private:
    std::mt19937_64 engine_;
};
