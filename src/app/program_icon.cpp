/*
 * Paints the icon with QPainter into a transparent premultiplied ARGB image, so the corners
 * outside the rounded tile stay see-through at every size.
 */
#include "app/program_icon.h"

#include <QPainter>
#include <QPainterPath>

QImage programIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For example, size 32 gives a factor of 0.25, so the tile spanning units 4 to 124 covers
    // pixels 1 to 31.
    p.scale(size / 128.0, size / 128.0); // drawn on a 128-unit grid

    QPainterPath tile;
    tile.addRoundedRect(QRectF(4, 4, 120, 120), 22, 22);
    p.fillPath(tile, QColor(0x2f, 0x5d, 0x8a));

    const QRectF sheet(26, 18, 64, 84);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(sheet, 5, 5);
    p.setPen(QPen(QColor(0x9a, 0xaa, 0xbb), 4, Qt::SolidLine, Qt::RoundCap));
    for (int row = 0; row < 5; ++row) {
        const qreal y = sheet.top() + 16 + row * 13;
        // The rows fall at y 34, 47, 60, 73 and 86. Even rows end at x 80 and odd rows at x 68,
        // which makes the ruling uneven.
        p.drawLine(QPointF(sheet.left() + 10, y), QPointF(sheet.right() - (row % 2 ? 22 : 10), y));
    }

    p.setPen(QPen(QColor(0xb3, 0x86, 0x1a), 4));
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    // The coin is drawn after the sheet, so it covers the sheet's lower right corner: the sheet
    // ends at (90, 102) and the coin is centred at (88, 88).
    p.drawEllipse(QPointF(88, 88), 20, 20);
    p.setPen(QPen(QColor(0xb3, 0x86, 0x1a), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(88, 88), 12, 12);
    return image;
}
