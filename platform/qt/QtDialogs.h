// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "../Dialogs.h"

namespace platform {

// Dialogs shown with the toolkit's message box and file dialogs; the file methods give nothing
// when no file is chosen.
class QtDialogs : public Dialogs {
public:
    MessageAnswer messageBox(const QString& text, const QString& title, MessageIcon icon,
                             MessageButtons buttons) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;
};

} // namespace platform
