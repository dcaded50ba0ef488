#pragma once

class QWidget;

// "Настройка" → "Общая настройка": the workstation's settings in a read-only window, the folders
// a clerk looks for first (forms, exports, databases, logs) on top, then every setting of the
// settings file without the secrets. The settings are changed by the administrator in that
// file; the window names it.
void showGeneralSettings(QWidget* parent);

// "Настройка" → "Редактирование Отчетов": says where the report templates are and how an edited
// template is kept (setup never overwrites a template the office changed).
void showReportTemplatesFolder();
