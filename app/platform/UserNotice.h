// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace sheetlark {

// What the user must read or answer before the window goes on: a message box over the window.
class UserNotice {
public:
    virtual ~UserNotice() = default;
    // A failure, with its reason.
    virtual void warn(QWidget* parent, const QString& title, const QString& text) = 0;
    // A question before a step that changes the user's files: true only when the user chose
    // acceptText; Cancel is the default, so that Enter alone changes nothing.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& acceptText) = 0;
};

class MessageBoxNotice final : public UserNotice {
public:
    void warn(QWidget* parent, const QString& title, const QString& text) override;
    bool confirm(QWidget* parent, const QString& title, const QString& text, const QString& acceptText) override;
};

} // namespace sheetlark
