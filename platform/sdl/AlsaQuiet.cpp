// SPDX-License-Identifier: GPL-3.0-or-later
#include "AlsaQuiet.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The run-time name of the library SDL's ALSA back end loads.
constexpr const char* AlsaLibrary = "libasound.so.2";

// snd_lib_error_handler_t, without ALSA's development headers.
using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                              ...);
using SetErrorHandler = int (*)(ErrorHandler handler);

void dropError(const char*, int, const char*, int, const char*, ...) {}

} // namespace

void quietAlsaErrors() {
    static const bool done = [] {
        // Never unloaded: an unload and a later load would bring the default handler back.
        void* alsa = dlopen(AlsaLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
        if (!alsa)
            return true;
        if (const auto set = reinterpret_cast<SetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            set(&dropError);
        return true;
    }();
    (void)done;
}

} // namespace platform
