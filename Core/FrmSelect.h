// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SkinnedForm.h"

#include <string>
#include <vector>

class QListWidget;
class chameleonButton;

namespace mallowkin {

// The buddy selection: lists the buddy modules in the "Buddies" folders; Apply stores the
// chosen one and starts the runtime over with it.
class FrmSelect : public SkinnedForm, public SingleForm<FrmSelect> {
public:
    FrmSelect();

    void Form_Load();
    void Apply();

    // The selected file name, empty while nothing is selected.
    QString selectedName() const;

    QListWidget* File1;
    QLabel* Label1; // instructions
    chameleonButton* chameleonButton1; // &Apply
    chameleonButton* chameleonButton2; // &Cancel
    QLabel* closeSpot;

private:
    void fillFileList(const std::vector<std::string>& folders);
};

} // namespace mallowkin
