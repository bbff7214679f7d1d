// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/ToolIcons.h"

#include <initializer_list>
#include <optional>
#include <vector>

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

namespace sheetlark {

namespace {

using Drawing = void (*)(QPainter&);

// A drawing on a grid x grid square, rendered at each of the given pixel sizes when the icon is first
// asked for a picture. Until then nothing is painted: the desktop's icon theme usually supplies the
// tool buttons' pictures, and the application's icon is asked for only where the window system takes
// icons from the program (X11), not on Wayland or the offscreen platform. Once drawn, the pictures are
// an ordinary QIcon's, which derives the disabled and selected looks.
class DrawnIconEngine final : public QIconEngine {
public:
    DrawnIconEngine(Drawing draw, double grid, std::initializer_list<int> sizes)
        : m_draw(draw), m_grid(grid), m_sizes(sizes)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        drawn().paint(painter, rect, Qt::AlignCenter, mode, state);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().pixmap(size, 1.0, mode, state);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return drawn().availableSizes(mode, state);
    }

    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("sheetlark-drawn"); }
    QIconEngine* clone() const override { return new DrawnIconEngine(*this); } // owned by the QIcon

private:
    const QIcon& drawn()
    {
        if (!m_icon) {
            m_icon.emplace();
            for (const int size : m_sizes) {
                QPixmap pixmap(size, size);
                pixmap.fill(Qt::transparent);
                QPainter painter(&pixmap);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.scale(size / m_grid, size / m_grid);
                m_draw(painter);
                painter.end();
                m_icon->addPixmap(pixmap);
            }
        }
        return *m_icon;
    }

    Drawing m_draw;
    double m_grid;
    std::vector<int> m_sizes;
    std::optional<QIcon> m_icon;
};

QIcon DrawnIcon(Drawing draw, double grid, std::initializer_list<int> sizes)
{
    return QIcon(new DrawnIconEngine(draw, grid, sizes)); // the QIcon owns its engine
}

void DrawFolder(QPainter& painter)
{
    const QColor outline(0x7a, 0x5a, 0x10);
    painter.setPen(QPen(outline, 0.8));
    painter.setBrush(QColor(0xe8, 0xc0, 0x50));
    painter.drawPolygon(QPolygonF({{1.5, 3.5}, {6.0, 3.5}, {7.5, 5.0}, {13.5, 5.0}, {13.5, 13.5}, {1.5, 13.5}}));
    painter.setBrush(QColor(0xf8, 0xdc, 0x78));
    painter.drawPolygon(QPolygonF({{3.5, 7.5}, {15.0, 7.5}, {13.0, 13.5}, {1.5, 13.5}}));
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

// A patch sheet with a lark perched on its top edge: packaging/io.github.sheetlark.Sheetlark.svg, on its 64 x 64 grid.
void DrawApplication(QPainter& painter)
{
    painter.setPen(QPen(QColor(0x4f, 0x50, 0x60), 2.0));
    painter.setBrush(QColor(0xf6, 0xf2, 0xe6));
    painter.drawRoundedRect(QRectF(9, 19, 46, 42), 3, 3);
    painter.setPen(QPen(QColor(0x3f, 0x60, 0xa0), 2.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(15, 30), QPointF(35, 30));
    painter.drawLine(QPointF(15, 37), QPointF(47, 37));
    painter.drawLine(QPointF(15, 44), QPointF(43, 44));
    painter.drawLine(QPointF(15, 51), QPointF(47, 51));

    painter.setPen(QPen(QColor(0x5a, 0x3c, 0x1e), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(0xa3, 0x70, 0x3a));
    painter.drawPolygon(QPolygonF({{26, 17}, {12, 10}, {25, 20}}));
    QPainterPath body;
    body.moveTo(24, 19.5);
    body.cubicTo(25, 10, 36, 4.5, 44, 8.5);
    body.lineTo(46.5, 5.5);
    body.lineTo(47, 9.5);
    body.lineTo(53, 9);
    body.lineTo(47.5, 12.5);
    body.cubicTo(48.5, 17.5, 44, 20, 38, 19.8);
    body.closeSubpath();
    painter.drawPath(body);
    QPainterPath wing;
    wing.moveTo(29, 15.5);
    wing.cubicTo(32, 11.5, 37, 11, 40, 13.5);
    wing.cubicTo(36, 15.5, 32, 16.5, 29, 15.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x6e, 0x45, 0x22));
    painter.drawPath(wing);
    painter.setBrush(QColor(0x1e, 0x14, 0x08));
    painter.drawEllipse(QPointF(45, 10.5), 1.2, 1.2);
    painter.setPen(QPen(QColor(0x5a, 0x3c, 0x1e), 1.4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(34, 19.5), QPointF(33, 22));
    painter.drawLine(QPointF(39, 19.5), QPointF(39, 22));
}

} // namespace

QIcon OpenFileIcon()
{
    return QIcon::fromTheme(QStringLiteral("document-open"), DrawnIcon(DrawFolder, 16, {16, 32}));
}

QIcon CopyTextIcon()
{
    return QIcon::fromTheme(QStringLiteral("edit-copy"), DrawnIcon(DrawCopy, 16, {16, 32}));
}

QIcon ApplicationIcon()
{
    return QIcon::fromTheme(QStringLiteral("sheetlark"), DrawnIcon(DrawApplication, 64, {16, 32, 48, 64}));
}

} // namespace sheetlark
