// Dates typed into date boxes: readTypedDate and the box text that must read back.
#include "app/date_text.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::typed(data, size);
    const TypedDate typed = readTypedDate(text);
    const QString t = text.trimmed();
    // The comparison uses the trimmed text, so a text of spaces only must also read as Empty, and
    // any text with something else in it must not.
    FUZZ_CHECK((typed.kind == TypedDate::Kind::Empty) == t.isEmpty(), "empty and not empty confused: " + text);
    if (typed.kind == TypedDate::Kind::Date) {
        FUZZ_CHECK(typed.date.isValid(), "a date that does not exist accepted: " + text);
        FUZZ_CHECK(typed.date.year() >= 1 && typed.date.year() <= 9999, "year out of four digits: " + text);
        for (QChar c : t)
            FUZZ_CHECK((c >= u'0' && c <= u'9') || c == u'.', "accepted a character that is not part of a date: " + text);
        // dateBoxText and readTypedDate must be inverses: the text a box shows for an accepted
        // date reads back as exactly that date.
        const TypedDate again = readTypedDate(dateBoxText(typed.date));
        FUZZ_CHECK(again.kind == TypedDate::Kind::Date && again.date == typed.date,
                   "the box text of a date reads back as another: " + dateBoxText(typed.date));
    } else {
        // Empty and refused texts must both leave the date invalid, so a caller cannot use a stale
        // date by mistake.
        FUZZ_CHECK(!typed.date.isValid(), "a refused text carries a date: " + text);
    }

    // Every date of four-digit years the box shows reads back as the same date.
    if (size >= 3) {
        // Three bytes give a date, and the size term varies the year when the bytes are equal. For
        // example, bytes 30, 1, 0 with size 3 give day 31, month 2 and year 1 + 303 = 304; 31
        // February is invalid, so that case is skipped.
        const int day = 1 + data[0] % 31, month = 1 + data[1] % 12, year = 1 + (data[2] * 37 + size * 101) % 9999;
        const QDate date(year, month, day);
        if (date.isValid()) {
            const TypedDate again = readTypedDate(dateBoxText(date));
            FUZZ_CHECK(again.kind == TypedDate::Kind::Date && again.date == date,
                       "shown date reads back as another: " + dateBoxText(date));
        }
    }
    return 0;
}
