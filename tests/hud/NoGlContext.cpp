/*
 * Saves the thread's current GLX display, drawable and context, and releases the context for the
 * object's lifetime; the destructor makes it current again.
 */
#include "tests/hud/NoGlContext.h"

#include <GL/glx.h>

namespace hudtest {

NoGlContext::NoGlContext()
    : display_(glXGetCurrentDisplay()), drawable_(glXGetCurrentDrawable()), context_(glXGetCurrentContext()) {
    if (context_) glXMakeCurrent(static_cast<Display*>(display_), None, nullptr);
}

NoGlContext::~NoGlContext() {
    if (context_) glXMakeCurrent(static_cast<Display*>(display_), drawable_, static_cast<GLXContext>(context_));
}

}  // namespace hudtest
