/*
 * Returns the single function-local Session, created on the first call.
 */
#include "core/session.h"

Session& session() {
    static Session instance;
    return instance;
}
