/*
 * Implements the non-virtual parts of PageHost: the registry of windows looked up by name, one
 * attachment list shared by all hosts, and each host's own hook lists.
 */
#include "app/page_host.h"

namespace {
std::vector<PageHost::Attach>& attachments() {
    // This list exists before any host is built, and setAttachments replaces it whole.
    static std::vector<PageHost::Attach> list;
    return list;
}
} // namespace

bool PageHost::openWindow(const QString& name, int idn) const {
    const auto it = m_windows.constFind(name);
    if (it == m_windows.constEnd())
        return false;
    (*it)(idn);
    return true;
}

void PageHost::setAttachments(std::vector<Attach> list) { attachments() = std::move(list); }

void PageHost::runAttachments() {
    for (const Attach& attach : attachments())
        attach(*this);
}

void PageHost::runConnectedHooks() {
    for (const auto& hook : m_connected)
        hook();
}

void PageHost::runDisconnectingHooks() {
    for (const auto& hook : m_disconnecting)
        hook();
}
