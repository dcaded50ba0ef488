#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace dbf {

// The code pages the receiving programs read: DOS (CP866) for the pension-fund and tax programs,
// Windows (CP1251) for the bank and accounting ones. Each is named in the table's header by its
// language-driver byte (byte 29), which is how those programs know how to show the letters.
enum class CodePage { Cp866, Cp1251 };

int languageDriverOf(CodePage codePage);
// The code page a header's language-driver byte names; nothing for any other byte.
std::optional<CodePage> codePageOfLanguageDriver(int languageDriver);
QString nameOf(CodePage codePage); // "CP866", for messages

// The text in the code page, one byte per character; nothing when a character has no place in
// it (a letter silently replaced would go into a filing unnoticed).
std::optional<QByteArray> encode(const QString& text, CodePage codePage);

} // namespace dbf
