#pragma once

#include "exports/dbf/writer.h"

#include <QStringList>

#include <deque>

namespace dbf {

// The tables of one filing, which the receiving program reads together: all are written under
// temporary names and moved into place only when every one is complete, so a failure in any of
// them leaves the previous set, never a new table beside an old one.
//
//   dbf::FileSet set;
//   dbf::Writer& people = set.add(dbf::Writer::create(dir + "/PEOPLE.DBF", peopleFields, cp));
//   dbf::Writer& pay = set.add(dbf::Writer::rewrite(dir + "/PAY.DBF", payFields, cp));
//   ... people.append(...); pay.append(...);
//   set.commit();
//
// A set destroyed uncommitted (an ExportError on the way) leaves the folder as it was.
class FileSet {
public:
    // Takes the writer into the set; the reference stays valid as long as the set. Throws
    // ExportError for a second writer of the same file.
    Writer& add(Writer writer);
    // Completes every table, then moves them all into place (or, on any failure, none).
    void commit();

    QStringList paths() const;
    QStringList warnings() const; // of every table, in the order they were added

private:
    std::deque<Writer> m_writers;
};

} // namespace dbf
