#include "res/ResourceInit.h"

#include <QtCore/qglobal.h>

// Outside any namespace, as the resource compiler's init function requires.
static void InitGelvoraResources() {
    Q_INIT_RESOURCE(gelvora);
    Q_INIT_RESOURCE(gelvora_translations);
}

namespace res {
void InitResources() {
    static const bool done = (InitGelvoraResources(), true);
    (void)done;
}
} // namespace res
