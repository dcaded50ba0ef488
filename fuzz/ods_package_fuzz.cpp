// The zip package reader on damaged or hostile .ods files: it reads the parts a package holds or
// refuses it with ods::Error, never trusts the sizes it claims, and what it read writes and reads
// back the same.
#include "fuzz_check.h"
#include "reports/ods/package.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace {
QTemporaryDir* scratch = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/veltron-fuzz-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ods::Package package;
    try {
        package = ods::readPackage(bytes, "fuzz.ods");
    } catch (const ods::Error& e) {
        FUZZ_CHECK(std::string_view(e.what()).find("fuzz.ods") != std::string_view::npos,
                   "an error that does not name the file: " + QString::fromUtf8(e.what()));
        return 0;
    }
    size_t total = 0;
    for (const ods::PackageEntry& e : package.entries)
        total += e.data.size();
    // Deflate packs at most 1032:1, so what a package of n bytes holds is bounded by it.
    FUZZ_CHECK(total <= 1032 * size + 1024, QStringLiteral("%1 bytes read from %2").arg(total).arg(size));

    const std::string path = scratch->filePath(QStringLiteral("again.ods")).toStdString();
    try {
        ods::writePackage(path, package, 1);
    } catch (const ods::Error&) {
        return 0; // names libzip will not write (empty, duplicates) are the writer's refusal
    }
    std::ifstream in(path, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ods::Package again = ods::readPackage(written, path);
    FUZZ_CHECK(again.entries.size() == package.entries.size(), "a part lost in writing");
    for (const ods::PackageEntry& e : package.entries) {
        const ods::PackageEntry* found = again.find(e.name);
        FUZZ_CHECK(found && found->data == e.data, "a part changed in writing: " + QString::fromStdString(e.name));
    }
    std::remove(path.c_str());
    return 0;
}
