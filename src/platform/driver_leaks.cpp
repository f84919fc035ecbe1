// The OpenGL drivers keep a few allocations until the process ends and unload themselves before
// the leak checker runs, so their leaks would show as leaks of unknown libraries and fail every
// test and play script that opens a window in the sanitizer build. Kept loaded, they can be
// named, and only theirs are let pass. Release builds have no leak checker and skip all of this.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <dlfcn.h>

#include <initializer_list>

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libEGL.so\n"
           "leak:libGLESv2.so\n"
           "leak:libGLdispatch.so\n"
           "leak:libglapi.so\n"
           "leak:swrast_dri.so\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libX11.so\n"
           "leak:libxcb.so\n"
           "leak:libdbus-1.so\n"
           "leak:libSDL2\n";
}

namespace {

const bool driversKept = [] {
    for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLESv2.so.2", "libGLdispatch.so.0",
                                "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
        dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    return true;
}();

}  // namespace
#endif
#endif
