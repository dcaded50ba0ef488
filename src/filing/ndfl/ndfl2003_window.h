#pragma once

class PageHost;

// The window "Заполнить DBF 2003", which the administrator's button "Импорт" opens by name: the
// DBF file of the 2003 report for the working year and employer, in the export folder.
namespace ndfl {

void fillDbf2003(PageHost& host);
void attachNdfl2003(PageHost& host);

} // namespace ndfl
