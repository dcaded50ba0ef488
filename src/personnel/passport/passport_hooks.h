#pragma once

class PageHost;

// The passport window, opened by name ("Паспорт") from the personnel page's Enter and F4, and the
// page's tool buttons "Строка местожит-ва в ПФР", "Перенос" and "Семья".
void attachPassport(PageHost& host);
