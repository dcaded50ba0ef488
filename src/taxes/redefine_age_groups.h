#pragma once

class PageHost;
class QWidget;
class TDM;

// The command "Переопределение группы по возрасту (ПФР)": after the question
// "Переопределить группы по возрастам?" it gives every employee of the working year and employer
// (the per-year view) the age group of their sex and date of birth, one unit of work per
// employee, under the progress window. Employees who fall into no group (born on 31.12.2002 or
// later, or without a date of birth) get "0", the mark of an age group to be corrected. A failed
// update is rolled back and reported, and the command stops there; the employees before it keep
// their new group.
void runRedefineAgeGroups(TDM& dm, QWidget* parent);

// Connects the main menu's item "Переопределение группы по возрасту (ПФР)" to the command.
void attachAgeGroupCommand(PageHost& host);
