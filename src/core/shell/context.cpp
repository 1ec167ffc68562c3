#include "shell/context.h"

namespace zelkor::shell {

Context& context() {
    static Context c;
    return c;
}

void resetcontext() {
    context() = Context{};
    data::store().dirs = data::Directories{};
}

} // namespace zelkor::shell
