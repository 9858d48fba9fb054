// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePlatform.h"

namespace platform::fake {

namespace {
// The fake is made, handed to the service's install, and whatever install hands back goes to
// `previous`. The returned reference is what the test keeps, because install now owns the fake.
template <class Fake, class Interface> Fake& installFake(std::unique_ptr<Interface>& previous) {
    auto fake = std::make_unique<Fake>();
    Fake& ref = *fake;
    previous = Interface::install(std::move(fake));
    return ref;
}
} // namespace

// What was installed before the fakes, put back at the end.
struct FakePlatform::Saved {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Random> random;
    std::unique_ptr<SettingsStore> settings;
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Sound> sound;
    std::unique_ptr<Process> process;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<KeyboardIndicators> keyboard;
    std::unique_ptr<StartupList> startup;
    std::unique_ptr<Shell> shell;
};

// saved_ is declared before the fake members, so it exists when each installFake writes the
// service it replaced into it. The fakes are installed in member order, the clock first.
FakePlatform::FakePlatform()
    : saved_(std::make_unique<Saved>()), clock(installFake<FakeClock>(saved_->clock)),
      random(installFake<FakeRandom>(saved_->random)), settings(installFake<FakeSettingsStore>(saved_->settings)),
      dialogs(installFake<FakeDialogs>(saved_->dialogs)), sound(installFake<FakeSound>(saved_->sound)),
      process(installFake<FakeProcess>(saved_->process)), desktop(installFake<FakeDesktop>(saved_->desktop)),
      tray(installFake<FakeTrayIcon>(saved_->tray)),
      keyboard(installFake<FakeKeyboardIndicators>(saved_->keyboard)),
      startup(installFake<FakeStartupList>(saved_->startup)), shell(installFake<FakeShell>(saved_->shell)) {}

// Each service saved on construction goes back, with the clock last. The fake that each install
// hands back is destroyed in the same statement, so no member reference may be used from that
// point on.
FakePlatform::~FakePlatform() {
    Shell::install(std::move(saved_->shell));
    StartupList::install(std::move(saved_->startup));
    TrayIcon::install(std::move(saved_->tray));
    Desktop::install(std::move(saved_->desktop));
    Process::install(std::move(saved_->process));
    Sound::install(std::move(saved_->sound));
    KeyboardIndicators::install(std::move(saved_->keyboard));
    Dialogs::install(std::move(saved_->dialogs));
    SettingsStore::install(std::move(saved_->settings));
    Random::install(std::move(saved_->random));
    Clock::install(std::move(saved_->clock));
}

} // namespace platform::fake
