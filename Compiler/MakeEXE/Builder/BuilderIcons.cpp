// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuilderIcons.h"

#include "ProgramIcons.h"

#include <QApplication>
#include <QStyle>

// Q_INIT_RESOURCE declares the resource's init function, which has to be called from outside any
// namespace, so it is wrapped in this global function.
static void registerBuilderResources() {
    Q_INIT_RESOURCE(builder);
}

namespace builder {

namespace {

// Takes the icon from the application's current style, so it needs a QApplication.
QIcon standard(QStyle::StandardPixmap which) {
    return QApplication::style()->standardIcon(which);
}

QString resource(const char* name) {
    // A static local runs the registration once, on the first path asked for, before any resource
    // is loaded.
    static const bool registered = (registerBuilderResources(), true);
    (void)registered;
    // Resource paths lie under ":/builder/" in the registered builder resource.
    return QStringLiteral(":/builder/") + QLatin1String(name);
}

} // namespace

QIcon appIcon() {
    return icons::programIcon(icons::Program::Builder);
}
QIcon newIcon() {
    return standard(QStyle::SP_FileIcon);
}
QIcon saveIcon() {
    return standard(QStyle::SP_DialogSaveButton);
}
QIcon openIcon() {
    return standard(QStyle::SP_DialogOpenButton);
}
QIcon compileIcon() {
    return QIcon(resource("compile.png"));
}
QIcon aboutIcon() {
    return standard(QStyle::SP_MessageBoxInformation);
}
QIcon browseIcon() {
    return standard(QStyle::SP_DirOpenIcon);
}
QIcon helpIcon() {
    return standard(QStyle::SP_DialogHelpButton);
}
QIcon forumsIcon() {
    return standard(QStyle::SP_FileDialogDetailedView);
}
QIcon closeIcon() {
    return standard(QStyle::SP_DialogCloseButton);
}
QPixmap splashPicture() {
    return QPixmap(resource("splash.png"));
}

// Progress uses the program's own compile picture; None falls out of the switch to a null icon.
QIcon statusIcon(StatusIcon icon) {
    switch (icon) {
    case StatusIcon::Failed:
        return standard(QStyle::SP_MessageBoxCritical);
    case StatusIcon::Checking:
        return standard(QStyle::SP_FileDialogContentsView);
    case StatusIcon::NewBuddy:
        return standard(QStyle::SP_FileIcon);
    case StatusIcon::Saved:
        return standard(QStyle::SP_DialogSaveButton);
    case StatusIcon::Loaded:
        return standard(QStyle::SP_DialogOpenButton);
    case StatusIcon::Progress:
        return compileIcon();
    case StatusIcon::None:
        break;
    }
    return {};
}

} // namespace builder
