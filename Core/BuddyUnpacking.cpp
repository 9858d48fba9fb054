// SPDX-License-Identifier: GPL-3.0-or-later
#include "MdlMain.h"
#include "MdlMainInternal.h"

#include "ModuleCheck.h"
#include "ModuleStart.h"
#include "UnpackRecord.h"

#include "platform/FolderTree.h"
#include "platform/NativePath.h"
#include "platform/Process.h"
#include "platform/VbError.h"

#include <QFile>

#include <optional>
#include <string>
#include <utility>

namespace mallowkin::MdlMain {

using namespace internal;

namespace {

// An unpacking that takes longer than this is left to finish on its own.
constexpr std::uint32_t UnpackTimeoutMs = 10000;

// The last line a program wrote that says anything, without its blanks.
std::string lastLineOf(const std::string& output) {
    const std::size_t last = output.find_last_not_of(" \t\r\n");
    if (last == std::string::npos)
        return {};
    const std::size_t newline = output.find_last_of("\r\n", last);
    const std::size_t first = output.find_first_not_of(" \t", newline == std::string::npos ? 0 : newline + 1);
    return output.substr(first, last + 1 - first);
}

// The module of that plain name in the Buddies folder, and what unpacks it.
std::string modulePathOf(const std::string& name) {
    return platform::inProgramFolder("\\Buddies\\" + name);
}
ModuleCommand unpackCommand(const std::string& name) {
    return moduleCommand(platform::inProgramFolder("Extractor"), modulePathOf(name));
}

} // namespace

QString internal::moduleFileOf(const QString& name) {
    const std::string plain = name.toStdString();
    return isPlainModuleName(plain) ? QString::fromStdString(modulePathOf(plain)) : name;
}

// Starts the buddy module, or takes over the run UnpackAhead started, and lets it unpack before
// its files are read: reading at once would read no description at the first start and the old
// buddy's after a change.
void internal::startBuddyModule(const std::string& name) {
    if (!isPlainModuleName(name))
        throw platform::VbError::standard(platform::vberr::BadFileName);
    const ModuleCommand command = unpackCommand(name);
    platform::Process& process = platform::Process::get();
    std::optional<platform::Process::Id> id;
    if (const auto ahead = std::exchange(unpackAhead, std::nullopt)) {
        if (ahead->command == command)
            id = ahead->id;
        else // another module after all: it unpacks into the same folder, so it goes first
            process.waitFor(ahead->id, UnpackTimeoutMs);
    }
    try {
        // Its error output is kept: when it fails, its own words say why.
        if (!id)
            id = process.start(command.program, command.arguments, platform::ErrorOutput::Kept);
    } catch (const platform::VbError& e) {
        // A missing module needs no more words, and a fault of the Extractor is not the module's.
        if (e.number() == platform::vberr::FileNotFound || command.program != modulePathOf(name))
            throw;
        throw platform::VbError(
            e.number(), e.source(),
            "The buddy module " + name +
                " cannot run: it is no module made by Builder, and starting it as a program "
                "failed (" +
                e.description() + ")");
    }
    const auto end = process.waitFor(*id, UnpackTimeoutMs);
    if (end && !end->success()) {
        std::string text = "The buddy module " + name + " could not unpack its buddy (exit status " +
                           std::to_string(end->code) + ")";
        if (const std::string said = lastLineOf(end->errorOutput); !said.empty())
            text += ": " + said;
        throw platform::VbError(platform::vberr::InvalidCall, "", text);
    }
}

void CheckBuddyModule(const QString& module) {
    const std::string name = module.toStdString();
    if (!isPlainModuleName(name))
        throw platform::VbError::standard(platform::vberr::BadFileName);
    try {
        extractor::checkModuleFile(QFile::encodeName(moduleFileOf(module)).toStdString());
    } catch (const std::exception& e) {
        throw platform::VbError(platform::vberr::InvalidCall, "",
                                "The buddy module " + name + " cannot become your buddy: " + e.what());
    }
}

void UnpackAhead(const QString& commandLine) {
    if (commandLine.contains(QLatin1String("remove")))
        return;
    try {
        platform::Process& process = platform::Process::get();
        if (!process.lockSingleInstance(AppName.toStdString()))
            return;
        const std::string name = setting("File", "EXEname", DefaultBuddy).toStdString();
        if (!isPlainModuleName(name))
            return;
        ModuleCommand command = unpackCommand(name);
        const platform::Process::Id id =
            process.start(command.program, command.arguments, platform::ErrorOutput::Kept);
        unpackAhead = UnpackRun{std::move(command), id};
    } catch (const std::exception&) {
        // Start-up meets the same fault in its own place and reports it there.
    }
}

void RemoveBuddyFiles() {
    // Each step on its own: whatever fails is skipped. The steps never leave the Buddies folder: a
    // link inside it is removed as a link, and nothing it points to is touched.
    platform::FolderTree buddies(platform::inProgramFolder("\\Buddies\\"));
    const auto files = [&](const char* path) { buddies.removeFiles(path); };
    const auto folder = [&](const char* path) { buddies.removeFolder(path); };
    files("Images\\Normal\\Breathe\\");
    folder("Images\\Normal\\Breathe\\");
    files("Images\\Walk\\Right\\");
    folder("Images\\Walk\\Right\\");
    files("Images\\Walk\\Left\\");
    folder("Images\\Walk\\Left\\");
    files("Images\\Normal\\Blink\\");
    folder("Images\\Normal\\Blink\\");
    files("Images\\Sit\\Breathe\\");
    folder("Images\\Sit\\Breathe\\");
    files("Images\\Sit\\Blink\\");
    folder("Images\\Sit\\Blink\\");
    files("Images\\Rnd\\");
    folder("Images\\Rnd\\");
    files("Images\\Normal\\");
    folder("Images\\Normal\\");
    files("Images\\Sit\\");
    folder("Images\\Sit\\");
    files("Images\\Walk\\Left\\");
    files("Images\\Walk\\Right\\");
    folder("Images\\Walk\\Left\\");
    folder("Images\\Walk\\Right\\");
    folder("Images\\Walk\\");
    files("Images\\");
    folder("Images\\");
    files("Sounds\\");
    folder("Sounds\\");
    // The Extractor's record of the tree it unpacked goes with the tree.
    buddies.removeAll(extractor::UnpackRecordName);
}

} // namespace mallowkin::MdlMain
