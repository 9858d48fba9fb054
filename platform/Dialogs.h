// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service.h"

#include <QString>
#include <optional>

namespace platform {

enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, SaveDiscardCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry, Save, Discard };

// What a file dialog asks: its title, the filter in the "Description|*.ext|..." form and the
// proposed file name.
struct FileDialogRequest {
    QString title;
    QString filter;
    QString fileName;
};

// Modal dialogs; each call returns when the user has answered.
class Dialogs : public Service<Dialogs> {
public:
    virtual MessageAnswer messageBox(const QString& text, const QString& title, MessageIcon icon,
                                     MessageButtons buttons) = 0;
    // The chosen path, or nothing when the dialog was cancelled.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
};

// Turns "Pictures (*.gif)|*.gif|All files|*.*" into the name filters a Qt file dialog takes,
// one per description/pattern pair; a pair's patterns are separated by ";" there.
QString qtNameFilter(const QString& filter);

} // namespace platform
