// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowsTestSupport.h"

#include "SComboBox.h"
#include "chameleonButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

using namespace mallowkin;

namespace {

// A loaded window shown and active, as the menu leaves it, so that keys reach it.
template <class Form> Form* opened(Form* form) {
    form->bringForward();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    return form;
}

// The key as the user presses it: to whatever has the focus.
void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && focused->window() == window ? focused : window, key, modifiers);
}

// Runs the event loop until `done` holds, for two seconds at most.
bool waitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i)
        QTest::qWait(10);
    return done();
}

QLabel* captionOf(QWidget* page, const char* name) {
    return page->findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

TEST(DialogKeys, EscClosesEachWindowWhereverTheFocusIs) {
    struct Case {
        const char* name;
        std::function<SkinnedForm*()> load;
        std::function<QWidget*(SkinnedForm*)> focus; // what has the focus when Esc comes
        std::function<bool()> loaded;
    } cases[] = {
        {"Options on Apply", [] { return FrmSettings::load(); },
         [](SkinnedForm* f) { return static_cast<FrmSettings*>(f)->chameleonButton1; }, FrmSettings::loaded},
        {"Options on a check box", [] { return FrmSettings::load(); },
         [](SkinnedForm* f) { return static_cast<FrmSettings*>(f)->Check3; }, FrmSettings::loaded},
        {"Change Buddy on its list", [] { return FrmSelect::load(); },
         [](SkinnedForm* f) { return static_cast<FrmSelect*>(f)->File1; }, FrmSelect::loaded},
        {"About", [] { return FrmAbout::load(); },
         [](SkinnedForm* f) { return static_cast<FrmAbout*>(f)->chameleonButton2; }, FrmAbout::loaded},
        {"Chat on its text", [] { return FrmChat::load(); },
         [](SkinnedForm* f) { return static_cast<FrmChat*>(f)->Text1; }, FrmChat::loaded},
    };
    for (const auto& c : cases) {
        Windows rt;
        ASSERT_FALSE(rt.startup());
        SkinnedForm* form = opened(c.load());
        c.focus(form)->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(c.loaded()) << c.name;
        press(form, Qt::Key_Escape);
        EXPECT_FALSE(c.loaded()) << c.name;
        EXPECT_TRUE(rt.fakes.dialogs.shown.empty()) << c.name;
    }
}

TEST(DialogKeys, EnterPressesTheFocusedButtonElseTheDefaultOne) {
    Windows rt;
    ASSERT_FALSE(rt.startup());
    FrmSettings* f = opened(FrmSettings::load());
    // On a check box: the default button, Apply, which keeps the window open.
    f->Check3->setFocus(Qt::OtherFocusReason);
    FrmSettings::setCheckValue(f->Check3, 1);
    press(f, Qt::Key_Return);
    EXPECT_EQ(rt.setting("Misc", "Float"), "True");
    EXPECT_TRUE(FrmSettings::loaded());
    // On Close: Close, and nothing more is applied.
    FrmSettings::setCheckValue(f->Check3, 0);
    f->chameleonButton2->setFocus(Qt::OtherFocusReason);
    press(f, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_FALSE(FrmSettings::loaded());
    EXPECT_EQ(rt.setting("Misc", "Float"), "True");

    // Change Buddy: Enter in the list is Apply, which asks for a choice first.
    FrmSelect* s = opened(FrmSelect::load());
    s->File1->setFocus(Qt::OtherFocusReason);
    press(s, Qt::Key_Return);
    ASSERT_EQ(rt.messages().size(), 1u);
    EXPECT_EQ(rt.messages()[0], "Please select a buddy before pressing apply");
    EXPECT_TRUE(FrmSelect::loaded());
    press(s, Qt::Key_Escape);

    // About: Close is the default.
    FrmAbout* a = opened(FrmAbout::load());
    press(a, Qt::Key_Return);
    EXPECT_FALSE(FrmAbout::loaded());
}

TEST(DialogKeys, TabMovesAFocusMarkThatShowsAroundTheControlAndItsCaption) {
    Windows rt;
    FrmSettings* f = opened(FrmSettings::load());
    QWidget* mark = f->findChild<QWidget*>(QStringLiteral("focusMark"));
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible()) << "no mark before the keyboard has been used";
    f->ShowPage(f->PicGeneral);
    f->Check2->setFocus(Qt::OtherFocusReason);
    press(f, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f->Check3) << "from Run at startup to Float";
    ASSERT_TRUE(mark->isVisible());
    const QRect box(f->Check3->mapTo(f, QPoint()), f->Check3->size());
    QLabel* caption = captionOf(f->PicGeneral, "Float");
    const QRect text(caption->mapTo(f, QPoint()), caption->size());
    EXPECT_TRUE(mark->geometry().contains(box) && mark->geometry().contains(text)) << "box and caption";
    // The mark is drawn in front of the page, and lets clicks through.
    EXPECT_TRUE(mark->testAttribute(Qt::WA_TransparentForMouseEvents));
    press(f, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Check2);
    EXPECT_TRUE(mark->geometry().contains(QRect(f->Check2->mapTo(f, QPoint()), f->Check2->size())));
}

TEST(DialogKeys, ACaptionWorksItsBoxByClickAndByMnemonicAndLooksDisabledWithIt) {
    Windows rt;
    FrmSettings* f = opened(FrmSettings::load());
    struct Case {
        QWidget* page;
        const char* caption;
        QAbstractButton* box;
        Qt::Key mnemonic;
        bool enabled;
    } cases[] = {
        {f->PicGeneral, "Float", f->Check3, Qt::Key_F, true},
        {f->PicGeneral, "Run at startup", f->Check2, Qt::Key_R, true},
        {f->PicGeneral, "Check for updates automaticly", f->Check1, Qt::Key_unknown, false},
        {f->PicSound, "Use sound", f->Check5, Qt::Key_U, true},
        {f->PicSound, "Custom...", f->Option2, Qt::Key_unknown, false},
        {f->PicDock, "Dock to active window", f->Option4, Qt::Key_T, true},
        {f->PicDock, "Sit", f->Check6, Qt::Key_unknown, false},
        {f->PicExtra, "Enable garden", f->Check7, Qt::Key_G, true},
    };
    for (const auto& c : cases) {
        f->ShowPage(c.page);
        QLabel* caption = captionOf(c.page, c.caption);
        ASSERT_NE(caption, nullptr) << c.caption;
        EXPECT_EQ(caption->isEnabled(), c.enabled) << c.caption;
        // A check box turns over, an option is chosen; a disabled one stays as it is.
        const bool option = qobject_cast<QRadioButton*>(c.box) != nullptr;
        const auto worked = [&](bool before) { return c.enabled ? option || !before : before; };
        const bool before = c.box->isChecked();
        QTest::mouseClick(caption, Qt::LeftButton);
        EXPECT_EQ(c.box->isChecked(), worked(before)) << c.caption << ": a click on the caption";
        if (c.mnemonic == Qt::Key_unknown)
            continue;
        const bool clicked = c.box->isChecked();
        press(f, c.mnemonic, Qt::AltModifier);
        // The mnemonic's click is animated: it lands once its timer has run.
        EXPECT_TRUE(waitUntil([&] { return c.box->isChecked() == worked(clicked) && !c.box->isDown(); }))
            << c.caption << ": Alt and the letter";
        EXPECT_EQ(QApplication::focusWidget(), c.box) << c.caption;
    }
    // A list's caption gives its list the focus.
    f->ShowPage(f->PicExtra);
    press(f, Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->Combo2);

    // A caption of a box that becomes disabled looks disabled with it.
    f->ShowPage(f->PicGeneral);
    f->Check4->setEnabled(false);
    EXPECT_FALSE(captionOf(f->PicGeneral, "Fly-in enterance")->isEnabled());
}
