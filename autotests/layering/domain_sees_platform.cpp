// Must not build: the domain's include root holds no platform header.
#include "platform/uicontext.h"

int domainSeesPlatform() {
    return 0;
}
