/*
 * Process-wide request counter; relaxed atomic operations suffice because the count orders no
 * other memory.
 */
#include "data/fb/request_count.h"

#include <atomic>

namespace fb {

namespace {
std::atomic<std::uint64_t> requests{0};
} // namespace

std::uint64_t requestCount() { return requests.load(std::memory_order_relaxed); }

void detail::countRequest() { requests.fetch_add(1, std::memory_order_relaxed); }

} // namespace fb
