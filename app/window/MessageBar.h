// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

namespace sheetlark {

// A bar above the sheet that says what went wrong with a file, in whole sentences that wrap instead
// of being cut off, until the user closes it or the next file opens without a fault.
class MessageBar final : public QFrame {
    Q_OBJECT

public:
    enum class Kind { Warning, Error };

    explicit MessageBar(QWidget* parent = nullptr);

    void showMessage(Kind kind, const QString& text);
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
    QToolButton* m_close;
};

} // namespace sheetlark
