// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

// A private Xvfb server (and, when asked, openbox on it) for the life of one test. The display
// number is the server's own choice, so tests running side by side never meet.
class PrivateDisplay {
public:
    static QString tool(const char* name) { return QStandardPaths::findExecutable(QLatin1String(name)); }

    // False when Xvfb or the window manager is missing or does not start.
    bool start(bool withWindowManager) {
        if (tool("Xvfb").isEmpty() ||
            (withWindowManager && (tool("openbox").isEmpty() || tool("xprop").isEmpty())))
            return false;
        server_.start(tool("Xvfb"),
                      {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                       QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp")});
        if (!server_.waitForReadyRead(10000))
            return false;
        name_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine()).trimmed();
        if (withWindowManager) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), name_);
            wm_.setProcessEnvironment(env);
            wm_.start(tool("openbox"), {});
            if (!wm_.waitForStarted(10000))
                return false;
            // A window mapped while the manager is still taking over the screen can stay
            // unmapped: wait until it announces itself on the root window.
            for (int tries = 0; tries < 100; ++tries) {
                if (run("xprop", {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                        .contains(QStringLiteral("window id")))
                    return true;
                QThread::msleep(100);
            }
            return false;
        }
        return true;
    }
    ~PrivateDisplay() {
        for (QProcess* p : {&wm_, &server_}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000))
                p->kill();
        }
    }

    const QString& name() const { return name_; }

    // Runs a tool such as xdotool on this display; its trimmed standard output.
    QString run(const char* program, const QStringList& arguments, int* exitCode = nullptr) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), name_);
        p.setProcessEnvironment(env);
        p.start(tool(program), arguments);
        p.waitForFinished(10000);
        if (exitCode)
            *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    }

private:
    QProcess server_;
    QProcess wm_;
    QString name_;
};
