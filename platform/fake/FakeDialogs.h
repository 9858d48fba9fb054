// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Dialogs.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace platform::fake {

// Records every dialog shown and answers from a script (OK / cancel when the script is empty).
class FakeDialogs : public Dialogs {
public:
    struct Shown {
        QString kind; // "message", "open" or "save"
        QString text; // message text, or the file dialog's filter
        QString title;
        MessageIcon icon = MessageIcon::None;
        MessageButtons buttons = MessageButtons::Ok;
        QString fileName;
    };

    void answer(MessageAnswer a) { answers_.push_back(a); }
    void chooseFile(std::optional<QString> path) { files_.push_back(std::move(path)); }

    MessageAnswer messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons) override {
        shown.push_back({QStringLiteral("message"), text, title, icon, buttons, {}});
        if (whileShown) {
            const Shown current = shown.back(); // the handler may show more and grow the list
            whileShown(current);
        }
        if (answers_.empty())
            return MessageAnswer::Ok;
        MessageAnswer a = answers_.front();
        answers_.pop_front();
        return a;
    }
    std::optional<QString> openFile(const FileDialogRequest& r) override {
        return file(QStringLiteral("open"), r);
    }
    std::optional<QString> saveFile(const FileDialogRequest& r) override {
        return file(QStringLiteral("save"), r);
    }

    std::vector<Shown> shown;
    // Runs while a message box is up, before it is answered: a real box runs the event loop, so
    // time passes and handlers may run underneath it.
    std::function<void(const Shown&)> whileShown;

private:
    std::optional<QString> file(const QString& kind, const FileDialogRequest& r) {
        shown.push_back({kind, r.filter, r.title, MessageIcon::None, MessageButtons::Ok, r.fileName});
        if (files_.empty())
            return std::nullopt;
        // Moved out field by field: copying the optional whole trips GCC 12's
        // maybe-uninitialized warning at -O2.
        const bool chosen = files_.front().has_value();
        QString path = chosen ? std::move(*files_.front()) : QString();
        files_.pop_front();
        if (!chosen)
            return std::nullopt;
        return path;
    }
    std::deque<MessageAnswer> answers_;
    std::deque<std::optional<QString>> files_;
};

} // namespace platform::fake
