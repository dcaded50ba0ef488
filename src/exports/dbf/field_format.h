#pragma once

#include "exports/dbf/code_page.h"
#include "exports/dbf/field.h"
#include "exports/dbf/value.h"

#include <QByteArray>
#include <QStringList>

namespace dbf {

// What happens to a text longer than its field. Receiving programs take the field as it is, so a
// cut name or address goes into a filing unseen: refusing is the rule, and a caller that knows a
// cut is harmless (a free-text note) asks for it and shows the warnings.
enum class LongTexts { Refuse, CutWithWarning };

// The bytes of `value` as they stand in `field` of a record: exactly `field.width` bytes, blanks
// for an empty value. Texts are encoded in the code page and padded on the right; numbers are
// formatted here with a point and the field's decimals (never through the C library, whose
// Russian locale writes a comma) and right-aligned; dates are YYYYMMDD; yes/no is T or F.
// Throws ExportError naming the field and the value when the value does not fit (a number never
// is cut: a cut amount is a wrong amount), has a character the code page lacks or is of a kind
// the field does not hold. A cut text adds its warning to `warnings`.
QByteArray formatValue(const Field& field, const Value& value, CodePage codePage, LongTexts longTexts,
                       QStringList& warnings);

} // namespace dbf
