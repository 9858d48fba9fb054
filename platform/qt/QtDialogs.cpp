// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtDialogs.h"

#include "platform/WindowOwner.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

namespace platform {

namespace {

// Maps the program's icon kinds onto the toolkit's: Exclamation becomes the toolkit's Warning, and
// None, like any value outside the listed cases, gives a box with no icon.
QMessageBox::Icon toQt(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// Each button set becomes the matching combination of standard buttons; Ok, and any value not
// listed, gives a box with the single Ok button.
QMessageBox::StandardButtons toQt(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageButtons::SaveDiscardCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Reads the code that exec returns, the standard button that ended the box; every code not listed
// here, Ok among them, is taken as Ok.
MessageAnswer fromQt(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    case QMessageBox::Retry:
        return MessageAnswer::Retry;
    case QMessageBox::Save:
        return MessageAnswer::Save;
    case QMessageBox::Discard:
        return MessageAnswer::Discard;
    default:
        return MessageAnswer::Ok;
    }
}

// The toolkit's file dialogs give an empty path when the user cancels, so an empty path becomes
// nothing rather than a file name.
std::optional<QString> chosen(const QString& path) {
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

MessageAnswer QtDialogs::messageBox(const QString& text, const QString& title, MessageIcon icon,
                                    MessageButtons buttons) {
    // Over the window in use; with none (the buddy never becomes active), over the buddy, which
    // would otherwise stand above the box.
    QWidget* owner = QApplication::activeWindow();
    // On the heap: timers run while the box is open, and one that unloads the owner takes the
    // box with it.
    QPointer<QMessageBox> box = new QMessageBox(toQt(icon), title, text, toQt(buttons), owner);
    if (!owner)
        tieToStayOnTopWindow(box);
    // exec runs a nested event loop until the box closes; if the owner is deleted meanwhile, the
    // box goes with it and the guarded pointer reads null.
    const int answer = box->exec();
    // Deleting a null pointer does nothing, so this line holds whether or not the owner took the
    // box along.
    delete box.data();
    return fromQt(answer);
}

// The dialog sits over the active window, or stands alone when there is none; the request's filter
// passes through qtNameFilter to become the toolkit's filter text.
std::optional<QString> QtDialogs::openFile(const FileDialogRequest& request) {
    return chosen(QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title, request.fileName,
                                               qtNameFilter(request.filter)));
}

std::optional<QString> QtDialogs::saveFile(const FileDialogRequest& request) {
    return chosen(QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, request.fileName,
                                               qtNameFilter(request.filter)));
}

} // namespace platform
