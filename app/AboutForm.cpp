#include "app/AboutForm.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "app/FormMain.h"

namespace sheetlark {

namespace {

// The box's client area: the controls below are placed for this width, centred on 227.
constexpr QSize kClientSize(455, 230);
constexpr int kLabel1Top = 57;
constexpr int kCopyrightTop = 146;

QFont PixelFont(const QString& family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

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

TFormAbout::TFormAbout(TForm1& mainForm) : QDialog(&mainForm)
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

    LabelFernwick = MakeLabel(
        this, "LabelFernwick", QStringLiteral("Fernwick'"), PixelFont(QStringLiteral("Cooper Black"), 35, true, true));
    LabelFernwick->setGeometry(104, 6, 247, 40);
    Label1 = MakeLabel(this, "Label1", QStringLiteral("Sheetlark"), PixelFont(QStringLiteral("Arial"), 32, true));
    // Centred across when first shown; see showEvent.
    Label1->move(0, kLabel1Top);
    lblAboutVersion
        = MakeLabel(this, "lblAboutVersion", QString(), PixelFont(QStringLiteral("MS Sans Serif"), 24, true));
    lblAboutVersion->setGeometry(3, 100, 449, 28);
    lblAboutCompiled = MakeLabel(this, "lblAboutCompiled", QString(), PixelFont(QStringLiteral("MS Sans Serif"), 11));
    lblAboutCompiled->setGeometry(3, 132, 449, 16);
    lblCopyright = MakeLabel(this, "lblCopyright", QStringLiteral("\u00a9 2026 The Sheetlark developers"),
        PixelFont(QStringLiteral("MS Sans Serif"), 12, true));
    lblCopyright->move(0, 153);

    btnAboutOK = new QPushButton(QStringLiteral("OK"), this);
    btnAboutOK->setObjectName(QStringLiteral("btnAboutOK"));
    btnAboutOK->setGeometry(190, 184, 75, 25);
    // Not the default button: Enter closes the box only while OK has the focus.
    btnAboutOK->setDefault(false);
    btnAboutOK->setAutoDefault(true);
    btnAboutOK->setFocus();
    connect(btnAboutOK, &QPushButton::clicked, this, &TFormAbout::btnAboutOKClick);

    lblAboutVersion->setText(mainForm.VersionText());
    lblAboutCompiled->setText(QString());
    lblCopyright->move(lblCopyright->x(), kCopyrightTop);
}

// Sizing a label to its text loads the label's font. The two centred labels are sized when the box
// is first shown, so that starting the program does not load fonts that only the About box uses.
void TFormAbout::showEvent(QShowEvent* event)
{
    if (!labelsCentred_) {
        labelsCentred_ = true;
        CentreAcross(Label1);
        CentreAcross(lblCopyright);
    }
    QDialog::showEvent(event);
}

void TFormAbout::btnAboutOKClick()
{
    accept();
}

void TFormAbout::keyPressEvent(QKeyEvent* event)
{
    // There is no cancel button: Escape does nothing. The close box still closes the box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace sheetlark
