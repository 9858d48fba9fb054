// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace builder {

// The project of the sample buddy that comes with the program: Ravenelle's pictures and sounds,
// laid out as an unpacked buddy with her project beside them, in the program's data folder
// (Samples/Ravenelle/ of the build's dist/ folder, share/mallowkin/ installed).
QString sampleProject();

} // namespace builder
