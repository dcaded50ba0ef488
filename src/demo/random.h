#pragma once

#include <QDate>

#include <cstdint>
#include <iterator>

namespace synth {

// A small deterministic generator (splitmix64). The standard distributions are not used: their
// results differ between standard libraries, and the same seed must give the same enterprise
// everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    // A generator of its own for one part of the data (an employee, a month), so that what one
    // part draws does not shift the values of the others.
    Random fork(std::uint64_t stream) const { return Random(m_state ^ mix(stream + 0x632BE59BD9B4E019ull)); }

    std::uint64_t next();
    int uniform(int low, int high);              // low..high inclusive
    double uniformReal(double low, double high); // [low, high)
    bool chance(double probability);
    QDate date(const QDate& from, const QDate& to); // inclusive

    template <class Items> const auto& pick(const Items& items) {
        return items[size_t(uniform(0, int(std::size(items)) - 1))];
    }

private:
    static std::uint64_t mix(std::uint64_t z);
    std::uint64_t m_state;
};

} // namespace synth
