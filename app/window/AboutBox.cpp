// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/AboutBox.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/platform/PixelFont.h"

namespace sheetlark {

namespace {

// The box's client area: the controls below are placed for this width, centred on 227.
constexpr QSize kClientSize(455, 230);
constexpr int kProductTop = 57;
constexpr int kCopyrightTop = 146;

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QFont& font)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setFont(font);
    return label;
}

// A label sized to its text, standing centred across the box at the height it has.
void CentreAcross(QLabel* label)
{
    label->adjustSize();
    label->move((kClientSize.width() - label->width()) / 2, label->y());
}

} // namespace

AboutBox::AboutBox(const QString& versionText, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FormAbout"));
    setWindowTitle(QStringLiteral("About Sheetlark"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
        | Qt::WindowCloseButtonHint);
    setFont(PixelFont(QStringLiteral("MS Sans Serif"), 11));
    // A light 3-D face, a shade darker than the window's.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Window).darker(106));
    setPalette(face);
    setAutoFillBackground(true);
    resize(kClientSize);

    auto* maker = MakeLabel(
        this, "LabelFernwick", QStringLiteral("Fernwick'"), PixelFont(QStringLiteral("Cooper Black"), 35, true, true));
    maker->setGeometry(104, 6, 247, 40);
    // The product and copyright labels are centred across when first shown; see showEvent.
    auto* product
        = MakeLabel(this, "Label1", QStringLiteral("Sheetlark"), PixelFont(QStringLiteral("Arial"), 32, true));
    product->move(0, kProductTop);
    auto* version
        = MakeLabel(this, "lblAboutVersion", versionText, PixelFont(QStringLiteral("MS Sans Serif"), 24, true));
    version->setGeometry(3, 100, 449, 28);
    auto* copyright = MakeLabel(this, "lblCopyright", QStringLiteral("\u00a9 2026 The Sheetlark developers"),
        PixelFont(QStringLiteral("MS Sans Serif"), 12, true));
    copyright->move(0, kCopyrightTop);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnAboutOK"));
    ok->setGeometry(190, 184, 75, 25);
    // Not the default button: Enter closes the box only while OK has the focus.
    ok->setDefault(false);
    ok->setAutoDefault(true);
    ok->setFocus();
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Sizing a label to its text loads the label's font. The two centred labels are sized when the box
// is first shown, so that starting the program does not load fonts that only the About box uses.
void AboutBox::showEvent(QShowEvent* event)
{
    if (!m_labelsCentred) {
        m_labelsCentred = true;
        CentreAcross(findChild<QLabel*>(QStringLiteral("Label1")));
        CentreAcross(findChild<QLabel*>(QStringLiteral("lblCopyright")));
    }
    QDialog::showEvent(event);
}

void AboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace sheetlark
