// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "Conversions.h"
#include "FrmMain.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Process.h"
#include "platform/RegularFile.h"
#include "platform/SettingsStore.h"
#include "platform/Timer.h"
#include "platform/VbError.h"

#include <QLocale>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <utility>

namespace mallowkin {

void reportingErrors(const QString& procedureName, const std::function<void()>& body) {
    try {
        body();
    } catch (const platform::VbError& e) {
        const QString source = e.source().empty() ? MdlMain::AppName : QString::fromStdString(e.source());
        MdlMain::WriteErrorLog(true, e.number(), source, QString::fromStdString(e.description()),
                               QString::number(e.helpContext()), procedureName);
    } catch (const std::bad_alloc&) {
        MdlMain::WriteErrorLog(true, 7, MdlMain::AppName, QStringLiteral("Out of memory"),
                               QStringLiteral("0"), procedureName);
    } catch (const std::exception& e) {
        MdlMain::WriteErrorLog(true, 51, MdlMain::AppName, QString::fromLocal8Bit(e.what()),
                               QStringLiteral("0"), procedureName);
    }
}

namespace MdlMain {

using namespace internal;

namespace {

// For the report itself, which must not fail in turn: a settings file that cannot be read
// shows as the fallback.
QString settingOr(const QString& section, const QString& key, const QString& fallback) {
    try {
        return setting(section, key, fallback);
    } catch (const platform::VbError&) {
        return fallback;
    }
}

// After the stored module failed: the next start takes the default buddy. The report that
// follows must not fail for it.
void restoreDefaultBuddy() {
    try {
        platform::SettingsStore::get().write(MdlMain::AppName, "File", "EXEname", MdlMain::DefaultBuddy);
    } catch (...) {
    }
}

} // namespace

QString generalDate(const QDateTime& when) {
    const QLocale locale;
    // The long time form without the time zone, which the general form does not show.
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(QLatin1Char('t'));
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat.trimmed());
}

void WriteErrorLog(bool isError, double number, const QString& source, const QString& description,
                   const QString& helpContext, const QString& procedureName) {
    // A report already waits for the user: it ends the program, and its log stays as written.
    if (reportShowing)
        return;
    const QString failedModule = std::exchange(fallBackFrom, QString());
    const bool fallBack = isError && !failedModule.isEmpty();
    const std::uint32_t now = platform::Clock::get().tickMs();
    QString text = QStringLiteral("Log generated @ ") + generalDate(platform::Clock::get().now()) + CRLF;
    text += QStringLiteral("Total runtime: ") + QString::number(now - StartTick) + CRLF;
    text += QStringLiteral("Loaded buddy: ") + settingOr("File", "EXEname", DefaultBuddy) + CRLF + CRLF;
    for (auto& [name, timer] : frmMain().timers())
        text += CRLF + QLatin1String(name) + QStringLiteral(": ") + boolText(timer->enabled());
    if (isError) {
        text += CRLF + CRLF + CRLF + CRLF + QStringLiteral("Error generated:") + CRLF;
        text += QStringLiteral("Error number: ") + numberText(number) + CRLF;
        text += QStringLiteral("Source: ") + source + CRLF;
        text += QStringLiteral("Description: ") + description + CRLF;
        text += QStringLiteral("Help context: ") + helpContext + CRLF;
        text += QStringLiteral("Sub or Function: ") + procedureName;
    }
    text += CRLF;

    // The log goes to disk before the report is shown, so the file the message names is there
    // while the user reads it, and stays if the program is killed instead of confirmed.
    // Only a regular file is written: a FIFO there would hold the program for good, and a
    // symbolic link is refused rather than followed, so the log never overwrites another file.
    const QString logPath = inFolder("Debug.log");
    const QByteArray bytes = (text + CRLF).toUtf8();
    platform::RegularFile log(logPath.toStdString(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW);
    int error = log.error();
    bool written = log.isOpen();
    for (qsizetype done = 0; written && done < bytes.size();) {
        const ssize_t n = ::write(log.fd(), bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            written = false;
        } else {
            done += n;
        }
    }
    const bool opened = log.isOpen();
    if (!log.close() && written) {
        error = log.error();
        written = false;
    }
    if (!isError) {
        if (!written)
            throw platform::VbError::forFile(logPath.toStdString(), error ? error : EIO, log.notRegular());
        return;
    }
    const QString whyNotWritten =
        !opened && !log.notRegular().empty()
            ? QStringLiteral("it is %1, not a regular file").arg(QString::fromStdString(log.notRegular()))
            : QString::fromLocal8Bit(std::strerror(error ? error : EIO));

    if (fallBack)
        restoreDefaultBuddy();
    reportShowing = true;
    struct Shown {
        ~Shown() { reportShowing = false; }
    } shown;
    // Nothing runs underneath the report: a timer that failed in turn would bury this error under
    // its own.
    const platform::TimerSuspension quiet;
    // The message names the module file, which the log does not, and what the next start does.
    const QString fallBackLine = fallBack
                                     ? QStringLiteral("The buddy module %1 could not be started; the next "
                                                      "start uses the default buddy.")
                                               .arg(moduleFileOf(failedModule)) +
                                           CRLF
                                     : QString();
    const QString logLine = written ? QStringLiteral("Log file: ") + logPath
                                    : QStringLiteral("The log file could not be written: ") + logPath +
                                          QStringLiteral(" (") + whyNotWritten + QLatin1Char(')');
    CarryProgramIcon();
    platform::Dialogs::get().messageBox(
        QStringLiteral(
            "There has been an error, please submit an error report along with the generated log file.") +
            CRLF + QStringLiteral("Mallowkin will now close to prevent damage to your computer") + CRLF +
            CRLF + QStringLiteral("Error: ") + description + CRLF + fallBackLine + logLine,
        QStringLiteral("Error!"), platform::MessageIcon::None, platform::MessageButtons::Ok);
    platform::Process::get().endNow(1);
}

} // namespace MdlMain

} // namespace mallowkin
