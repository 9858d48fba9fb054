// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into a window program by hostile-probe.sh: every message box the program makes is
// written, title and text, to the file PROBE_BOX_LOG names, one box a line ("title<TAB>text",
// line breaks in the text as "\n"), before the box is made as usual. The X server shows a box's
// window but not its words, which the probe's cases check.
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace {
#define MK_BOX_CONSTRUCTOR                                                                                   \
    "_ZN11QMessageBoxC1ENS_4IconERK7QStringS3_6QFlagsINS_14StandardButtonEEP7QWidgetS4_IN2Qt10WindowTypeEE"
// QMessageBox(Icon, const QString& title, const QString& text, StandardButtons, QWidget*,
// Qt::WindowFlags): the flags arguments are one int each.
using Constructor = void (*)(void*, int, const QString&, const QString&, int, void*, int);

void logBox(const QString& title, const QString& text) {
    const char* path = std::getenv("PROBE_BOX_LOG");
    if (!path)
        return;
    if (std::FILE* log = std::fopen(path, "a")) {
        QString line = title + QLatin1Char('\t') + text;
        line.replace(QLatin1Char('\n'), QLatin1String("\\n")).remove(QLatin1Char('\r'));
        std::fprintf(log, "%s\n", line.toUtf8().constData());
        std::fclose(log);
    }
}
} // namespace

extern "C" void probeBoxConstructor(void* self, int icon, const QString& title, const QString& text,
                                    int buttons, void* parent, int flags) __asm__(MK_BOX_CONSTRUCTOR);
extern "C" void probeBoxConstructor(void* self, int icon, const QString& title, const QString& text,
                                    int buttons, void* parent, int flags) {
    logBox(title, text);
    static const auto real = reinterpret_cast<Constructor>(dlvsym(RTLD_NEXT, MK_BOX_CONSTRUCTOR, "Qt_6"));
    real(self, icon, title, text, buttons, parent, flags);
}
