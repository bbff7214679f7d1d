// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window/MessageBar.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

namespace sheetlark {

namespace {

constexpr int kIconSize = 16;

// The tint mixes the kind's colour into the window's own background, so that the text keeps the
// palette's contrast in light and dark themes alike.
QColor Tint(const QColor& background, const QColor& kindColour)
{
    constexpr float kShare = 0.25F;
    return QColor::fromRgbF(background.redF() + (kindColour.redF() - background.redF()) * kShare,
        background.greenF() + (kindColour.greenF() - background.greenF()) * kShare,
        background.blueF() + (kindColour.blueF() - background.blueF()) * kShare);
}

// What a screen reader meets: an alert that reads as its message, so that the message is spoken when
// the bar appears.
class MessageBarAccessible final : public QAccessibleWidget {
public:
    explicit MessageBarAccessible(MessageBar& bar) : QAccessibleWidget(&bar, QAccessible::AlertMessage) { }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name)
            return static_cast<const MessageBar*>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

// Qt's accessibility cache takes ownership of the interfaces its factories make.
QAccessibleInterface* MessageBarAccessibility(const QString& className, QObject* object)
{
    auto* bar = qobject_cast<MessageBar*>(object);
    if (!bar || className != QLatin1String(MessageBar::staticMetaObject.className()))
        return nullptr;
    return new MessageBarAccessible(*bar);
}

} // namespace

MessageBar::MessageBar(QWidget* parent)
    : QFrame(parent), m_icon(new QLabel(this)), m_text(new QLabel(this)), m_action(new QPushButton(this)),
      m_close(new QToolButton(this))
{
    [[maybe_unused]] static const bool kAccessible = (QAccessible::installFactory(MessageBarAccessibility), true);
    setObjectName(QStringLiteral("MessageBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_text->setObjectName(QStringLiteral("MessageBarText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_action->setObjectName(QStringLiteral("MessageBarAction"));
    m_action->hide();
    m_close->setObjectName(QStringLiteral("MessageBarClose"));
    m_close->setAutoRaise(true);
    m_close->setToolTip(QStringLiteral("Close"));
    m_close->setAccessibleName(QStringLiteral("Close message"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    row->addWidget(m_action, 0, Qt::AlignTop);
    row->addWidget(m_close, 0, Qt::AlignTop);
    connect(m_close, &QToolButton::clicked, this, &MessageBar::dismiss);
    // The action may show another message in this bar: the bar closes first.
    connect(m_action, &QPushButton::clicked, this, [this] {
        const std::function<void()> run = m_run;
        dismiss();
        if (run)
            run();
    });
    hide();
}

void MessageBar::showMessage(Kind kind, const QString& text)
{
    showMessage(kind, text, {}, {});
}

void MessageBar::showMessage(Kind kind, const QString& text, const QString& actionText, std::function<void()> action)
{
    m_kind = kind;
    m_run = std::move(action);
    m_action->setText(actionText);
    m_action->setVisible(!actionText.isEmpty());
    // The style's icon is looked up when the bar is first needed, not while the window starts.
    if (m_close->icon().isNull())
        m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_text->setText(text);
    paintKind();
    show();
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

QString MessageBar::text() const
{
    return isHidden() ? QString() : m_text->text();
}

void MessageBar::dismiss()
{
    hide();
}

void MessageBar::changeEvent(QEvent* event)
{
    QFrame::changeEvent(event);
    // Setting the bar's own palette raises another PaletteChange, which must not come back here.
    if (!m_painting && (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange))
        paintKind();
}

void MessageBar::paintKind()
{
    QStyle::StandardPixmap icon = QStyle::SP_MessageBoxWarning;
    QColor kindColour(246, 116, 0);
    if (m_kind == Kind::Error) {
        icon = QStyle::SP_MessageBoxCritical;
        kindColour = QColor(218, 68, 83);
    } else if (m_kind == Kind::Information) {
        icon = QStyle::SP_MessageBoxInformation;
        kindColour = QColor(61, 174, 233);
    }
    m_icon->setPixmap(style()->standardIcon(icon).pixmap(kIconSize, kIconSize));
    QPalette tinted = palette();
    tinted.setColor(QPalette::Window,
        Tint(parentWidget() ? parentWidget()->palette().color(QPalette::Window) : tinted.color(QPalette::Window),
            kindColour));
    const QScopedValueRollback painting(m_painting, true);
    setPalette(tinted);
}

} // namespace sheetlark
