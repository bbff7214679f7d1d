// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

#include <QFrame>

class QLabel;
class QPushButton;
class QToolButton;

namespace sheetlark {

// A bar above the sheet that says what went wrong with a file, in whole sentences that wrap instead
// of being cut off, until the user closes it or the next file opens without a fault. It also tells
// news about a card (Information), which may offer one action: a button that does it and closes
// the bar.
class MessageBar final : public QFrame {
    Q_OBJECT

public:
    enum class Kind { Information, Warning, Error };

    explicit MessageBar(QWidget* parent = nullptr);

    void showMessage(Kind kind, const QString& text);
    // The message with a button named actionText that runs action.
    void showMessage(Kind kind, const QString& text, const QString& actionText, std::function<void()> action);
    QString text() const;
    Kind kind() const { return m_kind; }

public slots:
    void dismiss();

protected:
    void changeEvent(QEvent* event) override;

private:
    void paintKind();

    Kind m_kind = Kind::Warning;
    bool m_painting = false;
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_action;
    std::function<void()> m_run;
    QToolButton* m_close;
};

} // namespace sheetlark
