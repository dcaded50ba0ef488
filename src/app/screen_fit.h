#pragma once

class QWidget;

// Pay windows hold more fields than a small screen (1366 × 768) shows at once. A window that
// calls this lays its contents out on the returned widget, which sits in a scroll area filling
// the window; when first shown the window takes the size of its contents, but no more than the
// screen has room for, and the rest scrolls. Call it once, instead of giving the window a
// layout of its own.
QWidget* scrolledContents(QWidget* window);
