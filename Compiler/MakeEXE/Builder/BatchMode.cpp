// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchMode.h"

#include "BuddyDescription.h"
#include "FillTable.h"

#include "ModuleCompiler.h"
#include "ModuleHeader.h"
#include "ProjectFile.h"
#include "ProjectFromFolder.h"
#include "SlotTable.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace builder {

// A first pass looks for any batch option; without one, the window opens. In window mode only a
// single argument that does not begin with '-' is taken as the project, and any other words are
// left to the toolkit. In batch mode --help wins over everything else, and every other word must
// be a known option.
CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    bool batch = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h" || a == "--compile" || a == "--output" || a == "--from-folder" ||
            a == "--fill-missing")
            batch = true;
    }
    if (!batch) {
        // "Builder PROJECT.MKu" opens the project in the window; other words are the toolkit's.
        if (argc == 2 && argv[1][0] != '-')
            line.project = argv[1];
        return line;
    }

    // The lambda marks the line as Wrong, stores the reason and returns a copy of the line, so
    // each check can fail with a single return.
    auto wrong = [&](std::string why) {
        line.mode = CommandLine::Mode::Wrong;
        line.error = std::move(why);
        return line;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help is looked for before any other check, so "--help --bogus" still shows the usage
        // rather than an error.
        if (a == "--help" || a == "-h")
            return CommandLine{CommandLine::Mode::Help, {}, {}, {}, {}, false};
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--compile" || a == "--output" || a == "--from-folder") {
            // An option that ends the command line has no value to take.
            if (i + 1 >= argc)
                return wrong(a + " needs a file name");
            (a == "--compile" ? line.project : a == "--output" ? line.output : line.folder) = argv[++i];
        } else if (a == "--fill-missing") {
            line.fillMissing = true;
        } else {
            return wrong("unknown argument: " + a);
        }
    }
    // The checks run in a fixed order. For example, "--from-folder D" alone passes the first two
    // checks and then fails with "--output PROJECT is missing".
    if (!line.project.empty() && !line.folder.empty())
        return wrong("--compile and --from-folder do not go together");
    if (line.project.empty() && line.folder.empty())
        return wrong("--compile PROJECT is missing");
    if (line.output.empty())
        return wrong(line.folder.empty() ? "--output TARGET is missing" : "--output PROJECT is missing");
    line.mode = line.folder.empty() ? CommandLine::Mode::Compile : CommandLine::Mode::FromFolder;
    return line;
}

// The command name is passed in so the text shows the name the program was run under.
std::string usage(const std::string& command) {
    return "Usage: " + command + " [PROJECT]                           open the buddy maker (and PROJECT)\n" +
           "       " + command + " --compile PROJECT --output TARGET [--fill-missing]\n" +
           "                compile a project without a window\n" + "       " + command +
           " --from-folder DIR --output PROJECT [--fill-missing]\n" +
           "                make a project from a buddy folder\n" + "       " + command +
           " --help                              show this text\n"
           "\n"
           "PROJECT may also be a buddy module (NAME.exe): it opens as a new project, its\n"
           "pictures and sounds unpacked into a temporary folder.\n"
           "\n"
           "--compile runs the same checks and compiler as the Compile command: every slot\n"
           "that needs a file must name an existing one, and TARGET is replaced by the buddy\n"
           "module. Relative file names in PROJECT are taken relative to PROJECT's folder.\n"
           "The status messages go to standard error, the progress as one line written over\n"
           "on a terminal (left out elsewhere); the last line names the module's full path.\n"
           "Exit status: 0 when the module was written, 1 on any failure; every problem is\n"
           "listed, and nothing is written when a check fails. Frames of another size than the\n"
           "standing rest frame are warnings.\n"
           "\n"
           "--from-folder writes PROJECT with every slot naming the file of DIR at the path the\n"
           "Extractor unpacks it to (Images/Normal/Blink/0.gif, ..., Sounds/open.wav; see\n"
           "\"MAKING A BUDDY\" in the manual page, man mallowkin-builder). Slots without a file\n"
           "stay empty and are listed.\n"
           "\n"
           "--fill-missing fills every empty slot from the maker's own files when the module is\n"
           "compiled: a missing blink frame takes the frame before it, a breathe frame the\n"
           "standing rest frame (Images/Normal/Blink/0.gif), a sitting frame the standing frame of\n"
           "its number, the garden, fly-in, clock and sleep pictures the rest frame, and a sound\n"
           "a short silent WAV. With --from-folder the project marks those slots to be filled.\n"
           "Only the standing rest frame is needed.\n";
}

int compileInBatch(const std::string& project, const std::string& output, std::ostream& messages,
                   bool terminal, bool fillMissing) {
    bool progressShown = false;
    // Progress text goes out only on a terminal, each line written over the one before with '\r'.
    // Any other message first ends a pending progress line, and std::exchange clears the flag so
    // that newline is written once.
    const StatusSink status = [&](const std::string& text, StatusIcon icon) {
        if (icon == StatusIcon::Progress) {
            if (terminal) {
                messages << '\r' << text << std::flush;
                progressShown = true;
            }
            return;
        }
        if (std::exchange(progressShown, false))
            messages << '\n';
        messages << text << '\n' << std::flush;
    };

    // The window's Open takes a missing file as an empty project; here there is no dialog to
    // have picked it, so a name that cannot be read is a mistake worth its own message.
    // Only a regular file: a FIFO would hold the compile for good.
    if (!platform::RegularFile(project, O_RDONLY).isOpen()) {
        status(msg::cannotRead(project), StatusIcon::Failed);
        return 1;
    }

    clsEXE exe;
    // openProject loads the project into both exe and the standard slot tree. The tree is then the
    // input to filling, checking and compiling.
    SlotTree maker = SlotTree::standard();
    openProject(exe, project, maker);
    // Without the rest frame nothing is filled, and the check names the empty slots as ever.
    if (fillMissing && canFill(maker))
        for (const int i : emptySlots(maker))
            maker.node(i).filled = true;
    // FilledTree applies the filling marks set just before. When it is not ready, the compile
    // stops with an error before any check runs.
    const FilledTree filled(maker);
    if (!filled.ready()) {
        status(msg::NoSilence, StatusIcon::Failed);
        return 1;
    }
    if (filled.count())
        status(msg::filledSlots(filled.count()), StatusIcon::None);
    const SlotTree& tree = filled.tree();
    // Warnings are listed with a "Warning: " prefix, and errors are listed plain. Only errors stop
    // the compile: failed() tells the heading whether any picture slot or any sound slot failed,
    // and for example one error ends with "1 problem, nothing written".
    const std::vector<SlotProblem> problems = ModuleCompiler::check(tree, status);
    for (const SlotProblem& p : problems)
        status((p.warning ? "Warning: " : "") + p.line(), StatusIcon::Failed);
    if (const int errors = errorCount(problems)) {
        const auto failed = [&](bool sound) {
            return std::any_of(problems.begin(), problems.end(),
                               [sound](const SlotProblem& p) { return !p.warning && p.sound == sound; });
        };
        status(msg::failedTestHeading(failed(false), failed(true)) + std::to_string(errors) +
                   (errors == 1 ? " problem" : " problems") + ", nothing written",
               StatusIcon::Failed);
        return 1;
    }
    const auto header = moduleHeader();
    if (!header) {
        status(msg::NoHeader, StatusIcon::Failed);
        return 1;
    }
    // The project file is added to the slot files so that refuseTarget can refuse an output path
    // that names any file being read.
    std::vector<std::string> inputs = tree.tags();
    inputs.push_back(project);
    if (const auto refusal = ModuleCompiler::refuseTarget(output, inputs, &tree)) {
        status(*refusal, StatusIcon::Failed);
        return 1;
    }
    // The compiler reports its own failures through status, so this path returns 1 without adding
    // a message.
    if (!ModuleCompiler::compile(tree.tags(), output, inputs, *header, exe, status, [] {}))
        return 1;
    // The description goes beside the module, so that it unpacks with the maker's choices.
    if (const auto fault = describeBeside(output, tree, inputs)) {
        status(*fault, StatusIcon::Failed);
        return 1;
    }
    std::error_code ec;
    // Both filesystem calls use the same error code. If the absolute path cannot be formed, the
    // name as given is printed; if the size cannot be read, it is left out of the message.
    const std::filesystem::path written = std::filesystem::absolute(output, ec).lexically_normal();
    const auto size = std::filesystem::file_size(output, ec);
    status(msg::ExeCreated + " The buddy module is at " + (written.empty() ? output : written.string()) +
               " (" + std::to_string(tree.count()) + " files" +
               (ec ? "" : ", " + std::to_string(size) + " bytes") + ")",
           StatusIcon::None);
    return 0;
}

// Unlike the compile, messages here are written straight to the stream, with no progress line.
int projectFromFolderInBatch(const std::string& folder, const std::string& output, std::ostream& messages,
                             bool fillMissing) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        messages << "Not a folder: " << folder << '\n';
        return 1;
    }
    FolderProject project = projectFromFolder(folder);
    // Filling is checked only when some slot is empty; a folder with every file present never
    // needs the rest frame for filling.
    if (fillMissing && !project.empty.empty()) {
        if (!canFill(project.tree)) {
            messages << "Nothing to fill the empty slots from: the standing rest frame "
                     << extractor::asset::RestFrame << " is missing in " << folder << '\n';
            return 1;
        }
        for (const int i : emptySlots(project.tree))
            project.tree.node(i).filled = true;
    }
    // The project is written into its file as settings are, in place: a picture or sound of the
    // folder taken for it would be spoiled, as the compile's target would.
    if (const auto refusal = ModuleCompiler::refuseTarget(output, project.tree.tags(), &project.tree)) {
        messages << *refusal << '\n';
        return 1;
    }
    // project.empty and project.emptySlots are indexed together: each empty slot is named, and
    // with --fill-missing it is followed by what it will be filled from.
    for (std::size_t n = 0; n < project.empty.size(); ++n)
        messages << project.empty[n]
                 << (fillMissing ? ", " + fillDescription(project.tree, project.emptySlots[n])
                                 : std::string())
                 << '\n';
    clsEXE exe;
    std::string why;
    if (!saveProject(exe, output, project.tree, &why)) {
        messages << msg::cannotWrite(output, why) << '\n';
        return 1;
    }
    // For example, two empty slots with --fill-missing give "(2 slots without a file, filled at
    // compile time)".
    messages << "Project written: " << output << " (" << project.empty.size()
             << (project.empty.size() == 1 ? " slot" : " slots") << " without a file"
             << (fillMissing && !project.empty.empty() ? ", filled at compile time" : "") << ")\n";
    return 0;
}

} // namespace builder
