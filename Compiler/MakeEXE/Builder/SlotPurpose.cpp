// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotPurpose.h"

#include <string_view>

namespace builder {

namespace {

// One row of the tooltip table: either a keyed node matched by its key (empty `parent`), or a node
// matched by its parent's key and its own text, or, with `name` empty, every child of that parent.
struct Purpose {
    std::string_view parent; // the key of the node's parent; empty for a keyed node
    std::string_view name;   // the node's key, or its text under `parent`; empty for all its children
    // The tooltip text shown for the matching node.
    std::string_view text;
};

// Looked up in order: a named node first, then the common text of its parent's children.
constexpr Purpose Purposes[] = {
    {"", "Sounds", "The buddy's sounds, WAV or MP3. A slot left empty can be filled with silence."},
    {"", "Images",
     "The buddy's pictures: GIF files of one size, shown unscaled; pure green "
     "(0, 255, 0) is see-through."},
    {"", "Events", "Sounds the buddy plays when something happens."},
    {"", "Click", "The sounds of a right click on the buddy: three, one played at random."},
    {"", "Window", "Kept in the module; the buddy never plays these."},
    {"Click", "",
     "Played when the buddy, or its tray icon's menu, is right-clicked while it is awake: "
     "one of the three at random."},
    {"Window", "", "Kept in the module; the buddy never plays it."},
    {"Events", "Ani", "Played when a window's title holds one of the buddy's words ([Misc] Words)."},
    {"Events", "Annoy", "Played when the buddy's window is found minimized and brought back."},
    {"Events", "Arrive", "Kept in the module; the buddy never plays it."},
    {"Events", "Chime", "Played at every full hour, while the clock picture shows the hour."},
    {"Events", "Close", "Played when the buddy closes; it waits [Misc] ShutDownTime before it ends."},
    {"Events", "Fly", "Played as the buddy starts to fly in."},
    {"Events", "Open", "Played at start when the buddy does not fly in."},
    {"Events", "Sleep", "Played when the buddy falls asleep at night."},
    {"", "Standing", "The buddy standing free on the desktop."},
    {"", "Sitting", "The buddy sitting on the top edge of the active window, when it docks."},
    {"", "STBlink",
     "Played every 7.1 seconds while the buddy is awake and stands: frames 0 to 4 and "
     "back, 50 ms each. Frame 0 is open-eyed, frame 4 shut."},
    {"", "SIBlink",
     "Played every 7.1 seconds while the buddy is awake and sits: frames 0 to 4 and back, "
     "50 ms each."},
    {"", "STBreathe",
     "Played every 4.2 seconds while the buddy is awake and stands: frames 0 to 4 once, "
     "half a second each; frame 4 stays until the next picture."},
    {"", "SIBreathe",
     "Played every 4.2 seconds while the buddy is awake and sits: frames 0 to 4 once, "
     "half a second each."},
    {"STBlink", "0",
     "The standing rest frame: the buddy's picture between its animations, and the size "
     "of its window. The one picture a buddy needs: every other slot can be filled "
     "from it."},
    {"SIBlink", "0", "The sitting rest frame: the buddy's picture while it sits on a window."},
    {"STBlink", "", "A frame of the standing blink."},
    {"SIBlink", "", "A frame of the sitting blink."},
    {"STBreathe", "", "A frame of the standing breath."},
    {"SIBreathe", "", "A frame of the sitting breath."},
    {"", "Garden", "The garden's walk and flowers: kept in the module for a garden the buddy does not have."},
    {"Garden", "", "Kept in the module; the buddy shows no garden yet."},
    {"Left", "", "A frame of the walk to the left: kept in the module; the buddy never shows it."},
    {"Right", "", "A frame of the walk to the right: kept in the module; the buddy never shows it."},
    {"Flowers", "", "A flower of the garden: kept in the module; the buddy never shows it."},
    {"", "Misc", "Pictures for single moments: the fly-in, the hour and sleep."},
    {"Misc", "Fly in",
     "Shown while the buddy flies in at start (when its description's [Info] FlyIn "
     "is True and fly-in is on in its options)."},
    {"Misc", "Time",
     "Shown for ten seconds at every full hour, with the hour (\"03 PM\") written on it "
     "in white at [Time] Top and Left: give the label a dark place."},
    {"Misc", "Sleep", "Shown while the buddy sleeps, at night."},
};

} // namespace

// Two passes, so a row naming a node wins over its parent's common row wherever the two stand in
// the table. Frame "0" under STBlink matches {"STBlink", "0"} in the first pass and gets the rest
// frame's text; frame "3" matches no named row and gets "A frame of the standing blink." from the
// second.
std::string slotPurpose(const SlotTree& tree, int index) {
    const SlotNode& node = tree.node(index);
    // A root node's parent key is empty, which no row with a parent equals, so roots are found
    // only by their key.
    const std::string_view parentKey = node.parent ? std::string_view(tree.node(node.parent).key) : "";
    for (const Purpose& p : Purposes) {
        // Rows with a parent compare the node's text, since numbered frames and event slots are
        // added with an empty key. The parent keeps names apart: "Sleep" under Events and "Sleep"
        // under Misc match different rows.
        const bool named = p.parent.empty() ? !node.key.empty() && p.name == node.key
                                            : p.parent == parentKey && p.name == node.text;
        if (named)
            return std::string(p.text);
    }
    // Only rows with a parent and an empty name apply here: the common text of, for example, the
    // three Window slots.
    for (const Purpose& p : Purposes)
        if (!p.parent.empty() && p.name.empty() && p.parent == parentKey)
            return std::string(p.text);
    // A node no row describes, such as one of a tree that is not the standard one, has no tooltip.
    return {};
}

} // namespace builder
