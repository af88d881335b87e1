// Builds: a domain file sees the domain.
#include "domain/core/testdefinition.h"

int domainSeesDomain() {
    return static_cast<int>(sizeof(TestDefinition));
}
