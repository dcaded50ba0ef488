#pragma once

#include <QImage>

// The program's icon, drawn rather than shipped so that the window, the desktop entry and any
// size asked for agree: a blue tile with a ruled pay sheet and a coin.
QImage programIcon(int size);
