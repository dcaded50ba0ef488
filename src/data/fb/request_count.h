#pragma once

#include <cstdint>

namespace fb {

// Requests this process has sent to the database engine: statements run and transactions
// started, committed or rolled back. Benchmarks count a feature's round trips with it.
std::uint64_t requestCount();

namespace detail {
void countRequest();
} // namespace detail

} // namespace fb
