#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli stock --kind card|balance`: the warehouse's stock card of one article (--article N)
// or the balance sheet of an employer's articles on a day, through the same code as the page
// "Склад"'s two print buttons; --pdf also writes the PDF beside the form.
int stockCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
