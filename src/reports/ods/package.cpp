/*
 * Keeps an OpenDocument package as a list of named parts in memory, and moves it between that list
 * and zip bytes. readPackage reads from a buffer through libzip and checks the part count,
 * duplicate names and the sizes the directory claims before it reads any part. writePackage builds
 * the zip file with the "mimetype" part first and stored uncompressed, and deflates every other
 * part. One ZipHandle owns each open archive, so an exception at any step discards the archive
 * instead of finishing it.
 */
#include "reports/ods/package.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <set>

namespace ods {

// Linear search; when names repeat, the first match is returned.
const PackageEntry* Package::find(std::string_view name) const {
    for (const PackageEntry& e : entries)
        if (e.name == name)
            return &e;
    return nullptr;
}

void Package::set(std::string_view name, std::string data) {
    // Only the first part with that name is replaced, so the order of parts stays the same.
    for (PackageEntry& e : entries)
        if (e.name == name) {
            e.data = std::move(data);
            return;
        }
    entries.push_back({std::string(name), std::move(data)});
}

// An empty prefix matches every name, so it empties the package.
void Package::removeUnder(std::string_view prefix) {
    std::erase_if(entries,
                  [&](const PackageEntry& e) { return std::string_view(e.name).starts_with(prefix); });
}

namespace {

// zip_discard drops an archive without writing it, so an exception thrown while building a package
// never produces a half-written file.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipCloser>;

std::string errorText(zip_error_t* error) {
    // The text is copied out before zip_error_fini, which frees the error's own message buffer.
    const std::string text = zip_error_strerror(error);
    zip_error_fini(error);
    return text;
}

// Reads one part as its bytes come: the size the directory claims only decides whether the part
// is worth reading, never how much is allocated, so a damaged directory costs no memory.
std::string readPart(zip_t* archive, zip_int64_t index, zip_uint64_t claimed, const std::string& where) {
    // Reading stops at the first chunk that reaches or passes the claimed size, at the end of the
    // data, or on an error. Anything but exactly the claimed number of bytes throws.
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(index), 0);
    if (!file)
        throw Error("cannot read " + where + ": " + zip_strerror(archive));
    std::string data;
    char buffer[1 << 16];
    zip_int64_t got = 0;
    while (data.size() < claimed && (got = zip_fread(file, buffer, sizeof buffer)) > 0)
        data.append(buffer, size_t(got));
    zip_fclose(file);
    if (got < 0 || data.size() != claimed)
        throw Error("cannot read " + where + ": the part is damaged");
    return data;
}

} // namespace

Package readPackage(const std::string& bytes, const std::string& fileName) {
    zip_error_t error;
    zip_error_init(&error);
    // The source does not copy `bytes`, so `bytes` must outlive the archive, which is discarded
    // when this function returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source)
        throw Error("cannot read " + fileName + ": " + errorText(&error));
    ZipHandle archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // The source is not taken over when the open fails, so it is freed here.
        zip_source_free(source);
        throw Error("cannot read " + fileName + " as a zip package: " + errorText(&error));
    }
    zip_error_fini(&error);

    Package package;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count > kMaxPackageParts)
        throw Error("cannot read " + fileName + ": it claims " + std::to_string(count) + " parts, more than " +
                    std::to_string(kMaxPackageParts));
    zip_uint64_t total = 0;
    std::set<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            throw Error("cannot read " + fileName + ": " + zip_strerror(archive.get()));
        PackageEntry entry;
        entry.name = st.name;
        const std::string where = entry.name + " in " + fileName;
        if (!names.insert(entry.name).second)
            throw Error("cannot read " + fileName + ": the part " + entry.name + " is there twice");
        // Subtracting from the limit, instead of adding to `total`, cannot overflow because
        // `total` never exceeds the limit. For example, with 250 MiB already counted, a part that
        // claims 10 MiB is refused because 10 MiB is more than the 6 MiB left.
        if (st.size > kMaxPartBytes || st.size > kMaxPackageBytes - total)
            throw Error("cannot read " + where + ": it claims " + std::to_string(st.size) +
                        " bytes, more than a spreadsheet template holds");
        total += st.size;
        // Folder entries end with "/" and have no bytes to read.
        if (!entry.name.ends_with('/'))
            entry.data = readPart(archive.get(), i, st.size, where);
        package.entries.push_back(std::move(entry));
    }
    return package;
}

void writePackage(const std::string& path, const Package& package, int level) {
    int code = 0;
    // libzip writes into a temporary file beside `path` and renames it when closing.
    ZipHandle archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        throw Error("cannot write " + path + ": " + errorText(&error));
    }
    auto fail = [&](const std::string& what) {
        throw Error("cannot write " + path + ": " + what + ": " + zip_strerror(archive.get()));
    };
    auto add = [&](const PackageEntry& e, bool stored) {
        if (e.name.ends_with('/')) {
            if (zip_dir_add(archive.get(), e.name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
                fail(e.name);
            return;
        }
        // The buffer source does not copy, so each part's data must stay alive until zip_close,
        // which reads it. `package` is held by reference for the whole call.
        zip_source_t* source = zip_source_buffer(archive.get(), e.data.data(), e.data.size(), 0);
        if (!source)
            fail(e.name);
        const zip_int64_t index =
            zip_file_add(archive.get(), e.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            // A source that zip_file_add refused still belongs to the caller.
            zip_source_free(source);
            fail(e.name);
        }
        const int rc = stored ? zip_set_file_compression(archive.get(), index, ZIP_CM_STORE, 0)
                              : zip_set_file_compression(archive.get(), index, ZIP_CM_DEFLATE, level);
        if (rc != 0)
            fail(e.name);
    };

    // The mimetype part is added first so it is placed first in the archive. The loop below skips
    // it by address, so it is written only once.
    const PackageEntry* mimetype = package.find("mimetype");
    if (mimetype)
        add(*mimetype, true);
    for (const PackageEntry& e : package.entries)
        if (&e != mimetype)
            add(e, false);
    if (zip_close(archive.get()) != 0)
        fail("closing");
    // A successful zip_close frees the archive, so the handle gives up ownership here. If the
    // close fails, the archive stays open and the handle discards it.
    archive.release();
}

} // namespace ods
