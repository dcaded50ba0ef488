#pragma once

// Internal to the Firebird layer: access to the client library's master interface and the one
// place where a Firebird status becomes a DbError.

#include "data/fb/db_error.h"

#include <firebird/Interface.h>

#include <type_traits>

namespace fb::detail {

Firebird::IMaster* master();
Firebird::IUtil* util();

// Text of a status vector, every line of it.
QString statusText(const Firebird::IStatus* status);
std::vector<int> gdsCodes(const Firebird::IStatus* status);

// Runs `call(&status)` with a throwing status wrapper and turns Firebird's exception into DbError.
template <class Call>
auto guarded(Call&& call, const QString& sql = {}) {
    Firebird::IStatus* raw = master()->getStatus();
    Firebird::ThrowStatusWrapper status(raw);
    try {
        if constexpr (std::is_void_v<decltype(call(&status))>) {
            call(&status);
            raw->dispose();
        } else {
            auto result = call(&status);
            raw->dispose();
            return result;
        }
    } catch (const Firebird::FbException& e) {
        DbError error(statusText(e.getStatus()), sql, gdsCodes(e.getStatus()));
        raw->dispose();
        throw error;
    }
}

} // namespace fb::detail
