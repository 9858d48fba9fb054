// SPDX-License-Identifier: GPL-3.0-or-later
#include "SampleProject.h"

#include "platform/ProgramFolders.h"

namespace builder {

QString sampleProject() {
    // Only builds the path; whether the sample is there is not checked here.
    return QString::fromStdString(platform::programFolders().data) +
           QStringLiteral("/Samples/Ravenelle/Ravenelle.MKu");
}

} // namespace builder
