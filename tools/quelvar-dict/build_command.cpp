// build: writes a dictionary from CC-CEDICT text or a plain title/text list.
#include <cstdio>

#include "tools/quelvar-dict/commands.h"

int RunBuild(int, char**) {
    fputs("quelvar-dict: build is not available in this build\n", stderr);
    return 2;
}
