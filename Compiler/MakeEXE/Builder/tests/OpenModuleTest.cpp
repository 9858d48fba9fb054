// SPDX-License-Identifier: GPL-3.0-or-later
// A buddy module given to the window (as `mallowkin-builder NAME.exe` or a file manager's "Open
// with" does) opens as a new, unsaved project filled from its files.
#include "BatchMode.h"
#include "WindowFixture.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The Ravenelle buddy's source folder: its project file is compiled into the module under test,
// and its slot tags are what the opened module is compared against.
const std::string RavenelleFolder = MK_SOURCE_DIR "/buddies/Ravenelle";

// Reads a whole file byte for byte; a file that cannot be opened yields an empty string, because
// the stream iterator then gives nothing.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class OpenModuleTest : public FrmMainTest {
protected:
    // Compiles the folder's project into a module in the test's temporary folder. A nonzero result
    // fails the test and shows the compiler's messages, but the path is still returned.
    std::string ravenelleModule() {
        const std::string module = dir.file("Ravenelle.exe");
        std::ostringstream messages;
        EXPECT_EQ(builder::compileInBatch(RavenelleFolder + "/Ravenelle.MKu", module, messages, false), 0)
            << messages.str();
        return module;
    }
};

} // namespace

TEST_F(OpenModuleTest, AModuleOpensAsANewUnsavedProjectWithEverySlotFilled) {
    const std::string module = ravenelleModule();
    window.openModuleFile(QString::fromStdString(module));
    EXPECT_TRUE(window.modified()) << "an opened module is a project not yet saved";
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Untitled")))
        << window.windowTitle().toStdString();
    EXPECT_TRUE(window.panelText().startsWith(QString::fromStdString("Opened " + module)))
        << window.panelText().toStdString();
    const builder::FolderProject source = builder::projectFromFolder(RavenelleFolder);
    // Slots are numbered from 1. Each slot must be empty exactly where the source project's slot
    // is, and each filled slot is compared by its bytes rather than by its path.
    for (int index = 1; index <= window.tree().count(); ++index) {
        const std::string& tag = window.tree().node(index).tag;
        // The assertion stops at the first difference in emptiness, before any contents are
        // compared.
        ASSERT_EQ(tag.empty(), source.tree.node(index).tag.empty()) << "slot " << index;
        if (!tag.empty()) {
            EXPECT_EQ(contents(tag), contents(source.tree.node(index).tag)) << "slot " << index;
        }
    }
    // Its standing rest frame previews as any slot with a file does.
    select(28);
    EXPECT_TRUE(previewShown());
}

TEST_F(OpenModuleTest, AFileThatIsNoModuleSaysSoAndTheProjectStaysAsItWas) {
    const std::string picture = gif("frame.gif");
    // A known assignment made before the failed open, so the test can see that the project was
    // left as it was.
    assign(28, picture);
    // The first 500 bytes of a real module, so the file is a module cut short rather than
    // unrelated bytes.
    dir.write("broken.exe", contents(ravenelleModule()).substr(0, 500));
    window.openModuleFile(QString::fromStdString(dir.file("broken.exe")));
    // The panel must name the file that failed to open.
    EXPECT_NE(window.panelText().toStdString().find(dir.file("broken.exe")), std::string::npos)
        << window.panelText().toStdString();
    EXPECT_EQ(window.tree().node(28).tag, picture);
    // Every slot except 28 must still be empty, as in the fixture's fresh window.
    for (int index = 1; index <= window.tree().count(); ++index)
        if (index != 28) {
            EXPECT_TRUE(window.tree().node(index).tag.empty()) << "slot " << index;
        }
}
