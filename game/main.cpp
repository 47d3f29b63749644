// Tessalune's plug into the engine. The engine owns the entry point and the frame loop;
// the game registers its callbacks here.
#include <cstdio>

int main(int argc, char** argv) {
    (void)argc;
    (void)argv;
    std::puts("Tessalune: the engine entry point and the game arrive in the next steps.");
    return 0;
}
