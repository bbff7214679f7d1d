#include "app/ToolIcons.h"

#include <functional>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace sheetlark {

namespace {

using Drawing = std::function<void(QPainter&)>;

// Draws on a 16 x 16 grid, rendered at each of the given pixel sizes.
QIcon DrawnIcon(const Drawing& draw, std::initializer_list<int> sizes)
{
    QIcon icon;
    for (const int size : sizes) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

void DrawFolder(QPainter& painter)
{
    const QColor outline(0x7a, 0x5a, 0x10);
    painter.setPen(QPen(outline, 0.8));
    painter.setBrush(QColor(0xe8, 0xc0, 0x50));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6.0, 3.5);
    back.lineTo(7.5, 5.0);
    back.lineTo(13.5, 5.0);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    painter.drawPath(back);
    painter.setBrush(QColor(0xf8, 0xdc, 0x78));
    QPainterPath flap;
    flap.moveTo(3.5, 7.5);
    flap.lineTo(15.0, 7.5);
    flap.lineTo(13.0, 13.5);
    flap.lineTo(1.5, 13.5);
    flap.closeSubpath();
    painter.drawPath(flap);
}

void DrawSheet(QPainter& painter, const QRectF& sheet)
{
    painter.setPen(QPen(QColor(0x50, 0x50, 0x60), 0.8));
    painter.setBrush(Qt::white);
    painter.drawRect(sheet);
    painter.setPen(QPen(QColor(0x40, 0x60, 0xa0), 0.8));
    for (double y = sheet.top() + 2.5; y < sheet.bottom() - 1.0; y += 2.0)
        painter.drawLine(QPointF(sheet.left() + 1.5, y), QPointF(sheet.right() - 1.5, y));
}

void DrawCopy(QPainter& painter)
{
    DrawSheet(painter, QRectF(1.5, 1.5, 8.5, 10.0));
    DrawSheet(painter, QRectF(6.0, 4.5, 8.5, 10.0));
}

// A patch sheet with a lark perched on its top edge.
void DrawApplication(QPainter& painter)
{
    painter.setPen(QPen(QColor(0x50, 0x50, 0x60), 0.6));
    painter.setBrush(QColor(0xfb, 0xf8, 0xf0));
    painter.drawRoundedRect(QRectF(2.0, 4.5, 12.0, 11.0), 1.0, 1.0);
    painter.setPen(QPen(QColor(0x40, 0x60, 0xa0), 0.7));
    for (double y = 8.0; y < 15.0; y += 2.0)
        painter.drawLine(QPointF(3.5, y), QPointF(y < 10.0 ? 9.0 : 12.5, y));
    QPainterPath bird;
    bird.moveTo(6.0, 4.6);
    bird.cubicTo(6.5, 2.2, 9.5, 1.2, 11.3, 2.2);
    bird.lineTo(13.2, 1.9);
    bird.lineTo(11.9, 3.0);
    bird.cubicTo(12.0, 4.2, 11.0, 4.8, 9.5, 4.6);
    bird.closeSubpath();
    painter.setPen(QPen(QColor(0x5a, 0x3c, 0x1e), 0.4));
    painter.setBrush(QColor(0xa8, 0x74, 0x3c));
    painter.drawPath(bird);
    QPainterPath tail;
    tail.moveTo(6.4, 3.9);
    tail.lineTo(3.4, 2.6);
    tail.lineTo(6.1, 4.6);
    tail.closeSubpath();
    painter.drawPath(tail);
}

} // namespace

QIcon OpenFileIcon()
{
    return QIcon::fromTheme(QStringLiteral("document-open"), DrawnIcon(DrawFolder, {16, 32}));
}

QIcon CopyTextIcon()
{
    return QIcon::fromTheme(QStringLiteral("edit-copy"), DrawnIcon(DrawCopy, {16, 32}));
}

QIcon ApplicationIcon()
{
    return QIcon::fromTheme(QStringLiteral("sheetlark"), DrawnIcon(DrawApplication, {16, 32, 48, 64}));
}

} // namespace sheetlark
