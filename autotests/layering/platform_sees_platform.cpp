// Builds: a platform file sees the platform and the domain.
#include "domain/core/testdefinition.h"
#include "platform/uicontext.h"

int platformSeesPlatform() {
    return static_cast<int>(sizeof(UiContext) + sizeof(TestDefinition));
}
