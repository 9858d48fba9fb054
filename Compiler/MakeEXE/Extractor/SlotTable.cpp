// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotTable.h"

namespace extractor {

namespace {

// Category nodes (roots, "Events", "Blink", ...) are no picture or sound of the buddy: Builder
// gives them no file and they are not unpacked. Every other slot is unpacked, also those the
// runtime never reads, so that a folder unpacked here makes the same module again. The Window
// sounds and the Arrive sound are kept under their own names beside the sounds the runtime plays,
// the garden's flowers in Images/Flowers/ (which "remove" does not know; the next unpacking
// clears it with the rest of the previous tree).
constexpr std::array<Slot, SlotCount> Table{{
    {1, "Sounds", ""},
    {2, "Images", ""},
    {3, "Sounds/Events", ""},
    {4, "Sounds/Click", ""},
    {5, "Sounds/Window", ""},
    {6, "Sounds/Window/1", "Sounds/window1.wav"},
    {7, "Sounds/Window/2", "Sounds/window2.wav"},
    {8, "Sounds/Window/3", "Sounds/window3.wav"},
    {9, "Sounds/Click/1", "Sounds/click1.wav"},
    {10, "Sounds/Click/2", "Sounds/click2.wav"},
    {11, "Sounds/Click/3", "Sounds/click3.wav"},
    {12, "Sounds/Events/Ani", "Sounds/ani.wav"},
    {13, "Sounds/Events/Annoy", "Sounds/ANNOY.wav"},
    {14, "Sounds/Events/Arrive", "Sounds/arrive.wav"},
    {15, "Sounds/Events/Chime", "Sounds/chime.wav"},
    {16, "Sounds/Events/Close", "Sounds/close.wav"},
    {17, "Sounds/Events/Fly", "Sounds/fly.wav"},
    {18, "Sounds/Events/Open", "Sounds/open.wav"},
    {19, "Sounds/Events/Sleep", "Sounds/sleep.wav"},
    {20, "Images/Standing", ""},
    {21, "Images/Standing/Blink", ""},
    {22, "Images/Standing/Breathe", ""},
    {23, "Images/Standing/Breathe/0", "Images/Normal/Breathe/0.gif"},
    {24, "Images/Standing/Breathe/1", "Images/Normal/Breathe/1.gif"},
    {25, "Images/Standing/Breathe/2", "Images/Normal/Breathe/2.gif"},
    {26, "Images/Standing/Breathe/3", "Images/Normal/Breathe/3.gif"},
    {27, "Images/Standing/Breathe/4", "Images/Normal/Breathe/4.gif"},
    {28, "Images/Standing/Blink/0", "Images/Normal/Blink/0.gif"},
    {29, "Images/Standing/Blink/1", "Images/Normal/Blink/1.gif"},
    {30, "Images/Standing/Blink/2", "Images/Normal/Blink/2.gif"},
    {31, "Images/Standing/Blink/3", "Images/Normal/Blink/3.gif"},
    {32, "Images/Standing/Blink/4", "Images/Normal/Blink/4.gif"},
    {33, "Images/Sitting", ""},
    {34, "Images/Sitting/Blink", ""},
    {35, "Images/Sitting/Breathe", ""},
    {36, "Images/Sitting/Breathe/0", "Images/Sit/Breathe/0.gif"},
    {37, "Images/Sitting/Breathe/1", "Images/Sit/Breathe/1.gif"},
    {38, "Images/Sitting/Breathe/2", "Images/Sit/Breathe/2.gif"},
    {39, "Images/Sitting/Breathe/3", "Images/Sit/Breathe/3.gif"},
    {40, "Images/Sitting/Breathe/4", "Images/Sit/Breathe/4.gif"},
    {41, "Images/Sitting/Blink/0", "Images/Sit/Blink/0.gif"},
    {42, "Images/Sitting/Blink/1", "Images/Sit/Blink/1.gif"},
    {43, "Images/Sitting/Blink/2", "Images/Sit/Blink/2.gif"},
    {44, "Images/Sitting/Blink/3", "Images/Sit/Blink/3.gif"},
    {45, "Images/Sitting/Blink/4", "Images/Sit/Blink/4.gif"},
    {46, "Images/Garden", ""},
    {47, "Images/Garden/Left", ""},
    {48, "Images/Garden/Right", ""},
    {49, "Images/Garden/Flowers", ""},
    {50, "Images/Garden/Flowers/-3", "Images/Flowers/-3.gif"},
    {51, "Images/Garden/Flowers/-2", "Images/Flowers/-2.gif"},
    {52, "Images/Garden/Flowers/-1", "Images/Flowers/-1.gif"},
    {53, "Images/Garden/Flowers/0", "Images/Flowers/0.gif"},
    {54, "Images/Garden/Flowers/1", "Images/Flowers/1.gif"},
    {55, "Images/Garden/Flowers/2", "Images/Flowers/2.gif"},
    {56, "Images/Garden/Flowers/3", "Images/Flowers/3.gif"},
    {57, "Images/Garden/Right/0", "Images/Walk/Right/0.gif"},
    {58, "Images/Garden/Right/1", "Images/Walk/Right/1.gif"},
    {59, "Images/Garden/Right/2", "Images/Walk/Right/2.gif"},
    {60, "Images/Garden/Right/3", "Images/Walk/Right/3.gif"},
    {61, "Images/Garden/Right/4", "Images/Walk/Right/4.gif"},
    {62, "Images/Garden/Right/5", "Images/Walk/Right/5.gif"},
    {63, "Images/Garden/Left/0", "Images/Walk/Left/0.gif"},
    {64, "Images/Garden/Left/1", "Images/Walk/Left/1.gif"},
    {65, "Images/Garden/Left/2", "Images/Walk/Left/2.gif"},
    {66, "Images/Garden/Left/3", "Images/Walk/Left/3.gif"},
    {67, "Images/Garden/Left/4", "Images/Walk/Left/4.gif"},
    {68, "Images/Garden/Left/5", "Images/Walk/Left/5.gif"},
    {69, "Images/Misc", ""},
    {70, "Images/Misc/Fly in", "Images/Rnd/Fly.gif"},
    {71, "Images/Misc/Time", "Images/Rnd/Time.gif"},
    {72, "Images/Misc/Sleep", "Images/Rnd/Sleep.gif"},
}};

constexpr bool indicesRunInOrder() {
    for (std::size_t i = 0; i < Table.size(); ++i) {
        if (Table[i].index != int(i) + 1)
            return false;
    }
    return true;
}
static_assert(indicesRunInOrder(), "the table must list the slots in record order");

} // namespace

const std::array<Slot, SlotCount>& slotTable() {
    return Table;
}

int slotOfAsset(std::string_view asset) {
    for (const Slot& slot : Table) {
        if (slot.asset == asset)
            return slot.index;
    }
    return 0;
}

} // namespace extractor
