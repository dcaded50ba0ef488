#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// An OpenDocument package: the named parts of a zip file (content.xml, styles.xml, the manifest,
// pictures …) held in memory as bytes. Plain C++ without Qt, so that the build's template packer
// links it alone.
namespace ods {

// Every failure of the spreadsheet engine: a file that cannot be read or written, a document that
// is not a spreadsheet, a cell or sheet that does not exist. The text names the file or the cell.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PackageEntry {
    std::string name; // path inside the package; folders end with "/"
    std::string data;
};

struct Package {
    std::vector<PackageEntry> entries; // in the order they were read

    const PackageEntry* find(std::string_view name) const;
    // Replaces the part's bytes, or adds the part at the end.
    void set(std::string_view name, std::string data);
    // Removes every part whose name starts with `prefix`.
    void removeUnder(std::string_view prefix);
};

inline constexpr std::string_view kSpreadsheetMime = "application/vnd.oasis.opendocument.spreadsheet";

// What a package may hold. The largest of the program's templates has a few megabytes of
// content; a package that claims more than these (a damaged directory claims gigabytes) is
// refused before anything is read.
inline constexpr unsigned long long kMaxPartBytes = 64ull << 20;
inline constexpr unsigned long long kMaxPackageBytes = 256ull << 20;
inline constexpr long long kMaxPackageParts = 10000;

// Reads every part of a zip package held in `bytes`, in the order the package lists them. Throws
// Error naming `fileName` for a package that is damaged, names a part twice, or claims more than
// the limits above.
Package readPackage(const std::string& bytes, const std::string& fileName);

// Writes the package as a zip file at `path` (a local path in the file system's encoding): the
// part "mimetype" first and uncompressed, as OpenDocument readers expect, the others deflated at
// `level` (1 fastest … 9 smallest). The file is written beside the target and renamed over it
// only when complete, so a failed save leaves an existing file as it was. Throws Error.
void writePackage(const std::string& path, const Package& package, int level = 6);

} // namespace ods
