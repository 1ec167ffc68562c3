#include "shell/context.h"

namespace zelkor::shell {

Context& context() {
    static Context c;
    return c;
}

} // namespace zelkor::shell
