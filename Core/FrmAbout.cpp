// SPDX-License-Identifier: GPL-3.0-or-later
#include "FrmAbout.h"

#include "FrmMain.h"
#include "MdlMain.h"

#include "chameleonButton.h"
#include "platform/Dialogs.h"
#include "platform/FileDescriptor.h"
#include "platform/NativePath.h"
#include "platform/OwnFile.h"
#include "platform/Shell.h"
#include "platform/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QResizeEvent>
#include <QResource>

#ifndef MK_PROJECT_HOST
// The fallback host falls under a reserved example name, so isRealHost refuses it and the Donate
// button stays disabled.
#define MK_PROJECT_HOST "mallowkin.example"
#endif

namespace mallowkin {

namespace {

// Colours keep red in the low byte, as toQColor reads them: here each of red, green and blue is
// 224.
const credits::VbColour TextColour = 0xE0E0E0; // &HE0E0E0
const credits::VbColour BackColour = 0x000000;

QString folderFile(const char* literal) {
    return QString::fromStdString(platform::inProgramFolder(literal));
}
// The folder the music is written to, with its separator, as PlaySound takes it.
QString musicFolderSlash() {
    // The folder part of the music file's path, ended by a slash.
    return QFileInfo(folderFile("\\About.mp3")).path() + QLatin1Char('/');
}

// Low byte red, next byte green, third byte blue: 0x0000FF gives pure red, 0xFF0000 pure blue.
QColor toQColor(credits::VbColour c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// The about window's music, a resource file of its own in the program's data folder, mapped only
// while the music is written out.
class MusicResources {
public:
    // The registration's result is kept so that the destructor unregisters only a file that was
    // registered; copying is deleted so one object alone unregisters it.
    MusicResources()
        : file_(folderFile("\\Mallowkin.rcc")), registered_(QResource::registerResource(file_)) {}
    ~MusicResources() {
        if (registered_)
            QResource::unregisterResource(file_);
    }
    MusicResources(const MusicResources&) = delete;
    MusicResources& operator=(const MusicResources&) = delete;

private:
    QString file_;
    bool registered_;
};

// Writes the bytes of a resource to a new file of our own at `path`.
platform::OwnFileWrite writeResource(const QString& resource, const QString& path) {
    QFile in(resource);
    // A resource that cannot be opened gives a failed write that carries the reason, rather than
    // throwing.
    if (!in.open(QIODevice::ReadOnly))
        return {"the program's resource " + resource.toStdString() + " cannot be read", {}};
    return platform::createOwnFile(path.toStdString(), in.readAll().toStdString());
}

// Tells that a part of the window stays empty because of what stands where its file goes.
void reportRefused(const QString& lead, const platform::OwnFileWrite& write) {
    // The lead sentence is followed by the write's own failure text.
    platform::Dialogs::get().messageBox(lead + QString::fromStdString(write.failure),
                                        QStringLiteral(" About"), platform::MessageIcon::Exclamation,
                                        platform::MessageButtons::Ok);
}

} // namespace

CreditsBox::CreditsBox(QWidget* parent) : QWidget(parent) {
    // The widget paints its whole area from the canvas, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CreditsBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Timer1_Timer draws into the canvas and asks for an update; painting only copies the canvas.
    p.drawImage(0, 0, canvas_);
}

void CreditsBox::resizeEvent(QResizeEvent* event) {
    // A resize makes a new canvas filled with black, so the box is black until the next scroll
    // step draws it again.
    canvas_ = QImage(event->size(), QImage::Format_RGB32);
    canvas_.fill(Qt::black);
}

FrmAbout::FrmAbout()
    : SkinnedForm(QStringLiteral("About Mallowkin"), 5355, 3660,
                  QStringLiteral(":/mallowkin/skins/About.png")) {
    setObjectName(QStringLiteral("FrmAbout"));
    picCredits = new CreditsBox(this);
    picCredits->setGeometry(twipsRect(660, 1290, 4215, 1695));
    font_ = designFont(QStringLiteral("Times New Roman"), 9.75);
    picCredits->setFont(font_);
    // Timer1 is created disabled and is enabled only at the end of startCredits.
    Timer1.onTimer([this] { Timer1_Timer(); });

    chameleonButton1 = addButton(this, QStringLiteral("&Donate"), 630, 3060, 1935, 255);
    chameleonButton2 = addButton(this, QStringLiteral("&Close"), 3540, 3060, 1365, 255);
    QObject::connect(chameleonButton1, &chameleonButton::Click, this, [] { Navigate(projectPage()); });
    // With a reserved host the button is disabled and says why, rather than opening a page that
    // leads nowhere.
    if (!isRealHost(projectHost())) {
        chameleonButton1->setEnabled(false);
        chameleonButton1->setToolTip(QStringLiteral("This build of Mallowkin has no project page"));
    }
    QObject::connect(chameleonButton2, &chameleonButton::Click, this, [this] { unloadNow(); });
    setKeyButtons(chameleonButton2, chameleonButton2);
    closeSpot = addCloseSpot(600, 300);
    centreOnScreen();
}

// The page is built from projectHost at each call, so a host set later is the one used.
QString FrmAbout::projectPage() {
    return QStringLiteral("https://") + projectHost() + QStringLiteral("/Mallowkin/");
}

QString& FrmAbout::projectHost() {
    static QString host = QStringLiteral(MK_PROJECT_HOST);
    return host;
}

// Example: " Foo.Example " trims and lowers to "foo.example", which ends in ".example", so the
// result is false; "myexample.com" lacks the dot before "example.com" and is accepted.
bool FrmAbout::isRealHost(const QString& host) {
    // The names kept for examples and tests (RFC 2606, RFC 6761) lead to no project.
    const QString name = host.trimmed().toLower();
    if (name.isEmpty())
        return false;
    // A reserved top-level name matches when it is the whole name or follows a dot.
    for (const char* reserved : {"example", "invalid", "test", "localhost"}) {
        const QString tld = QLatin1String(reserved);
        if (name == tld || name.endsWith(QLatin1Char('.') + tld))
            return false;
    }
    for (const char* reserved : {"example.com", "example.net", "example.org"}) {
        const QString domain = QLatin1String(reserved);
        if (name == domain || name.endsWith(QLatin1Char('.') + domain))
            return false;
    }
    return true;
}

void FrmAbout::Navigate(const QString& NavTo) {
    platform::Shell::get().openUrl(NavTo);
}

bool FrmAbout::FileExists(const QString& path) {
    // A path that ends in either separator names a folder, never a file.
    if (path.isEmpty() || path.endsWith(QLatin1Char('\\')) || path.endsWith(QLatin1Char('/')))
        return false;
    // A link is no file of ours, even one that leads to a file.
    const QFileInfo info(path);
    // Hidden files count as absent too.
    return info.exists() && info.isFile() && !info.isSymLink() && !info.isHidden();
}

double FrmAbout::boxHeight() const {
    // The box's pixel height in twips.
    return picCredits->height() * double(TwipsPerPixel);
}
double FrmAbout::boxWidth() const {
    return picCredits->width() * double(TwipsPerPixel);
}

void FrmAbout::ShowMe() {
    // The scroller, the line positions and the timer are reset, so opening the window again starts
    // the credits from the beginning.
    scroller_ = {};
    x_.clear();
    Timer1.setEnabled(false);

    const QString creditsFile = folderFile("\\Credits.txt");
    const QString musicFile = folderFile("\\About.mp3");
    // A link, a FIFO or a folder where a file goes is left alone; the window opens without
    // that part, and says why.
    const platform::OwnFileWrite credits =
        writeResource(QStringLiteral(":/mallowkin/resources/Credits.txt"), creditsFile);
    platform::OwnFileWrite music;
    // The music is written only when no plain file is there yet; an existing one is played as it
    // is, and the resources are mapped only around the write.
    if (!FileExists(musicFile)) {
        const MusicResources resources;
        music = writeResource(QStringLiteral(":/mallowkin/resources/About.mp3"), musicFile);
    }
    // Only a refusal because of what stands at the path is reported; when nothing was written,
    // music keeps an empty notRegular and the music plays.
    if (music.notRegular.empty())
        MdlMain::PlaySound(QStringLiteral("About.mp3"), musicFolderSlash());
    else
        reportRefused(QStringLiteral("The music is not played: "), music);
    Translucent(this, false);
    bringForward();
    if (credits.notRegular.empty())
        startCredits();
    else
        reportRefused(QStringLiteral("The credits are not shown: "), credits);
}

void FrmAbout::startCredits() {
    const QFontMetricsF designed(font_);
    // A line's height in twips, by the designed font; it sets the scroll geometry.
    const double heightA = designed.height() * TwipsPerPixel; // the height of a line of "A"
    std::vector<std::string> lines;
    const QString creditsFile = folderFile("\\Credits.txt");
    QFile file;
    try {
        // The list begins with as many empty lines as credits::visibleLines gives for the box's
        // height.
        const std::int16_t lead = credits::visibleLines(boxHeight(), heightA);
        lines.assign(lead, std::string());
        // A file that is not our own counts as missing and ends in the error message below.
        if (!platform::isOwnFile(creditsFile.toStdString()))
            throw platform::VbError::standard(platform::vberr::FileNotFound);
        const int fd = platform::openOwnFile(creditsFile.toStdString());
        if (fd < 0 || !file.open(fd, QIODevice::ReadOnly | QIODevice::Text, QFileDevice::AutoCloseHandle)) {
            platform::FileDescriptor unused(fd);
            throw platform::VbError::standard(platform::vberr::PathFileAccess);
        }
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            // Any trailing mix of CR and LF is stripped, so CRLF and LF files give the same lines.
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            lines.push_back(QString::fromUtf8(line).toStdString());
        }
        file.close();
        // The file is removed once read; from here on the credits live only in memory.
        platform::removeOwnFile(creditsFile.toStdString());

        Timer1.setInterval(15);
        const credits::Geometry geometry = credits::measure(boxHeight(), heightA);
        scroller_.start(std::move(lines), geometry, boxHeight());
        normalColour_ = TextColour;

        // The credits are drawn in another face; the measures above keep the designed one.
        QFont drawn = font_;
        drawn.setFamily(QStringLiteral("tahoma"));
        drawn.setStyleHint(QFont::SansSerif); // where it is missing, a face of its kind
        picCredits->setFont(drawn);
        const QFontMetricsF metrics(drawn);
        // x_ runs parallel to the scroller's lines, lead blanks included, because Timer1_Timer
        // indexes it by each drawn line's entry.
        for (const std::string& line : scroller_.lines()) {
            // Widths come from the face actually drawn, so each line is centred as it appears.
            const double width = metrics.horizontalAdvance(QString::fromStdString(line)) * TwipsPerPixel;
            x_.push_back(credits::centredLeft(boxWidth(), width));
        }
        // The fade steps run from the text colour to the background, for lines near the box's
        // edges.
        ramp_ = credits::colourRamp(TextColour, BackColour);
        Timer1.setEnabled(true);
    } catch (...) {
        file.close();
        platform::Dialogs::get().messageBox(QStringLiteral("Could not load \\Credits.txt"),
                                            QStringLiteral(" About"), platform::MessageIcon::Critical,
                                            platform::MessageButtons::Ok);
        unloadNow();
    }
}

void FrmAbout::Timer1_Timer() {
    QImage& canvas = picCredits->canvas();
    // Each step clears the whole canvas and draws the visible lines again.
    canvas.fill(toQColor(BackColour));
    scroller_.tick();
    if (scroller_.lines().empty())
        return;

    QPainter p(&canvas);
    const double toPixels = 1.0 / TwipsPerPixel;
    double y = scroller_.offset(); // twips
    const QFont plain = picCredits->font();
    QFont heading = plain;
    heading.setBold(true);
    heading.setUnderline(true);
    for (const credits::DrawnLine& line : scroller_.frame()) {
        // A negative ramp index means the line is not fading and takes the normal colour.
        const credits::VbColour colour = line.rampIndex < 0 ? normalColour_ : ramp_[line.rampIndex];
        const std::string& stored = scroller_.lines()[line.entry];
        const bool isHeading = credits::isHeading(stored);
        const QFont& font = isHeading ? heading : plain;
        // A heading is drawn bold and underlined, showing the printed text that
        // credits::printedText takes from its stored line.
        const QString text = QString::fromStdString(isHeading ? credits::printedText(stored) : stored);
        const QFontMetricsF metrics(font);
        p.setFont(font);
        p.setPen(toQColor(colour));
        // drawText places text by its baseline, so the ascent is added to the line's top.
        p.drawText(QPointF(x_[line.entry] * toPixels, y * toPixels + metrics.ascent()), text);
        // The next line starts below this one, by its own printed height.
        y += metrics.height() * TwipsPerPixel;
    }
    p.end();
    picCredits->update();
}

void FrmAbout::Form_Unload() {
    // The timer is stopped first, so no scroll step runs while the window closes.
    Timer1.setEnabled(false);
    MdlMain::StopSound(QStringLiteral("About.mp3"), musicFolderSlash());
    const QString musicFile = folderFile("\\About.mp3");
    // A plain music file is removed whether it was written this time or was already there.
    if (FileExists(musicFile))
        platform::removeOwnFile(musicFile.toStdString()); // still open elsewhere: it stays, unreported
}

} // namespace mallowkin
