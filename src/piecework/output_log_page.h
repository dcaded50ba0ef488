#pragma once

class PageHost;

// The page "Лог введения выработки": beside the employee list, the audit rows of the current
// employee's output for a year, month ("все": the whole year) and article ("все": every article),
// shown by "Найти".
void attachOutputLogPage(PageHost& host);
