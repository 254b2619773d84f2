// Process entry of the game.
#include <cstdio>

int main() {
    std::printf("%s: starting\n", PRODUCT_NAME);
    return 0;
}
