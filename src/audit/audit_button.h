#pragma once

class PageHost;
// The button "Самопроверка" on a tool bar of its own under the tool bar of the page "З/п персонала":
// opens the window over the working year and employer, the whole year audited.
void attachAuditButton(PageHost& host);
