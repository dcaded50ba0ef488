/*
 * Implements the splitmix64 draws: next advances the state by a fixed increment and scrambles it
 * through mix. uniform, uniformReal, chance and date all build on a single next call each, so
 * every draw consumes exactly one step.
 */
#include "demo/random.h"

namespace synth {

std::uint64_t Random::mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t Random::next() {
    m_state += 0x9E3779B97F4A7C15ull;
    return mix(m_state);
}

int Random::uniform(int low, int high) {
    // The span is computed in 64 bits, so even the full int range does not overflow.
    const std::uint64_t span = std::uint64_t(std::int64_t(high) - low) + 1;
    return int(std::int64_t(low) +
               std::int64_t(next() % span)); // the bias of % is far below what matters here
}

double Random::uniformReal(double low, double high) {
    // The top 53 bits scaled by 2^-53 give a value in [0, 1).
    return low + (high - low) * double(next() >> 11) * 0x1.0p-53;
}

bool Random::chance(double probability) {
    return uniformReal(0.0, 1.0) < probability;
}

QDate Random::date(const QDate& from, const QDate& to) {
    return from.addDays(uniform(0, int(from.daysTo(to))));
}

} // namespace synth
